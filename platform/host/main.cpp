// Switches the phone on and runs its program.
#include "platform/Imaging.h"
#include "platform/Text.h"
#include "platform/base/DebugListener.h"
#include "platform/files/Mounts.h"
#include "platform/host/AbruptEnd.h"
#include "platform/host/Instance.h"
#include "platform/host/Options.h"
#include "platform/phone/SessionBus.h"
#include "platform/registry/RegistryFile.h"
#include "platform/windows/Activation.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

#include <QApplication>

#include <thread>

using namespace platform;

namespace {

constexpr int kUsageStatus = 2;
constexpr int kHandOverAttempts = 3;

bool tracing = false;

int Refuse(const std::string& reason)
{
    SayOnStandardError(reason);
    return kUsageStatus;
}

// Qt's remarks are part of the trace. It gives up with a fatal one when it finds no display, and with a remark and
// exit() when the display goes. A fatal one comes just before the end, so it is a line that does not wait.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg && !ScreenWidget())
        std::_Exit(Refuse("cannot open a display"));
    if (type == QtFatalMsg)
        SayOnStandardError(text.toStdString());
    else if (tracing)
        WriteToStandardError(text.toStdString() + '\n');
    AbruptEnd::OnRemark();
}

int RunProgram(std::u16string_view commandLine)
{
    Module module;
    return WinMain(&module, commandLine);
}

// A picture that was named can be decoded in the time that Qt takes to start.
void DecodeNamedPicture(const Options& options)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(options.path, ignored))
        return;
    if (const std::optional<std::u16string> path = ToDevicePath(options.path))
        DecodeAhead(DecodeFor::Viewing, {&*path, 1}, options.screen.size);
}

// Qt keeps the count of its arguments.
std::unique_ptr<QApplication> OpenDisplay(int& count, char*& name)
{
    const DisplaySetUp setUp;
    return std::make_unique<QApplication>(count, &name);
}

int RunOnScreen(const Options& options, const Instance& instance, std::u16string_view commandLine, char* name)
{
    ForbidStartingBus();
    DecodeNamedPicture(options);
    int count = 1; // Qt is not to read the options
    const std::unique_ptr<QApplication> application = OpenDisplay(count, name);
    const AbruptEnd abruptEnd;
    const std::jthread fonts(PrepareFonts);
    AttachQtEvents();
    QApplication::setDesktopFileName(QStringLiteral("lumetta"));
    QObject::connect(application.get(), &QGuiApplication::applicationStateChanged,
                     [](Qt::ApplicationState state) { SetApplicationActive(state == Qt::ApplicationActive); });
    const Screen screen(options.screen, options.scale);
    const std::unique_ptr<QObject> server = instance.Serve();
    return RunProgram(commandLine);
}

// The program finds the running instance by the names of its main window. Where it looks for others, the running
// instance is not this program's, and the program would go on to show windows of its own, which a second start cannot.
int HandOver(std::u16string_view commandLine, const Instance& instance)
{
    WhenWindowMissing([&](std::u16string_view className, std::u16string_view title) {
        std::_Exit(Refuse("the running instance's window (" + instance.Window() + ") is not this program's (class \"" +
                          ToUtf8(className) + "\", title \"" + ToUtf8(title) + "\")"));
    });
    const int status = RunProgram(commandLine);
    WhenWindowMissing({});
    return status;
}

// The gallery has ended at once, having shown nothing of what was named, for this reason.
int ReportNothingShown(int status, const Options& options, std::string_view reason)
{
    if (status == kNothingShownStatus) {
        const std::string named = options.path.empty() ? options.launchWords : options.path.string();
        SayOnStandardError(named + ": " + std::string(reason));
    }
    return status;
}

int Run(const Options& options, char* name)
{
    tracing = options.trace;
    if (tracing)
        SetDebugListener(WriteToStandardError);
    qInstallMessageHandler(OnQtMessage);

    if (!MountDevice(options.device, options.card))
        return Refuse("cannot use " + options.device.string() + " as the device");
    const auto commandLine = LaunchLine(options);
    if (const auto* error = std::get_if<UsageError>(&commandLine))
        return Refuse(error->text);

    AttachUiThread();
    const std::u16string& line = *std::get_if<std::u16string>(&commandLine);
    // A running instance that goes away before it has answered every request leaves its place to this start; one that
    // keeps going away in the middle and coming back is as good as silent.
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        const Instance instance;
        if (instance.GetRole() == Instance::Role::First)
            return ReportNothingShown(RunOnScreen(options, instance, line, name), options, "cannot be shown");
        if (instance.GetRole() == Instance::Role::Failed)
            return Refuse(instance.Failure());
        const int status = HandOver(line, instance);
        if (Instance::Heard() == Instance::Hearing::Answered)
            return ReportNothingShown(status, options, "the running instance is busy with another start's request");
        if (Instance::Heard() != Instance::Hearing::Gone)
            return Refuse(std::string(Instance::Complaint(Instance::Heard())));
        ForgetProgram();
    }
    return Refuse(std::string(Instance::Complaint(Instance::Hearing::Silent)));
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = ParseOptions(arguments);
    const auto* options = std::get_if<Options>(&parsed);
    if (!options)
        return Refuse(std::get_if<UsageError>(&parsed)->text);
    if (options->help)
        return std::fputs(kHelp, stdout) < 0;
    const int status = Run(*options, argv[0]);
    // What another program's hold on the registry kept from being written.
    FinishRegistry();
    return status;
}
