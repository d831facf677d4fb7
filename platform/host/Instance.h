// One instance for each pair of device and card. A lock file says who it is, and a second start talks to it over a
// local socket. Both lie in a folder that only the user can enter.
#pragma once

#include "platform/base/Waiting.h"
#include "platform/files/Descriptor.h"

#include <QObject>

namespace platform {

class Instance {
public:
    enum class Role { First, Second, Failed };

    // How long the running instance has for each answer, and a start to find one that answers at all. It answers from
    // its event loop, which runs under every menu, box and dialog, within milliseconds; the slowest that a live one
    // keeps a second start waiting is its own start, before the loop runs, which takes well under a second. So a longer
    // wait means that it is stopped or hangs.
    static constexpr int kAnswerPatienceSeconds = 10;

    // For the mounted device. Waits while another instance is starting or ending, as long as for an answer.
    Instance();
    ~Instance();

    Role GetRole() const { return m_role; }
    const std::string& Failure() const { return m_failure; }

    // In a second start, the running instance's main window as its answer to hello names it.
    const std::string& Window() const { return m_window; }

    // How the running instance took a second start's requests: it answered each, it went away, it let the time for an
    // answer pass, or it answered with what cannot be read. Once one is not answered, the rest are not sent.
    enum class Hearing { Answered, Gone, Silent, Garbled };
    static Hearing Heard();
    // What a start that cannot go on says of it.
    static std::string_view Complaint(Hearing hearing);

    // The first instance takes requests for as long as it keeps the result. This needs a QApplication.
    [[nodiscard]] std::unique_ptr<QObject> Serve() const;

private:
    Role Claim(const std::string& folder);
    bool Listen();
    bool Connect(Ticks patience);

    Descriptor m_folder;
    std::string m_name;
    Descriptor m_lock;
    Descriptor m_socket;
    std::string m_failure;
    std::string m_window;
    Role m_role;
};

} // namespace platform
