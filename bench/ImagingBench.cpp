// Thumbnails of a 12-megapixel photo against a bare one-eighth decode, and saving it turned against `vips rot`.
#include "bench/Ratio.h"
#include "media/common/Log.h"
#include "media/imaging/Geometry.h"
#include "media/imaging/ImageCtrl.h"
#include "platform/files/Mounts.h"
#include "tools/pictures/PictureFiles.h"
#include "views/QMVConnector.h"

#include <QProcess>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <fstream>
#include <random>

namespace {

// Draws a synthetic photo and saves it to a mounted temporary device twice, bare and with an
// embedded 320 x 240 thumbnail. Five jobs then run on these files: a plain libjpeg decode, two
// thumbnails through CImageCtrl, and a quarter turn saved by vips and by the connector. Each job
// reports success as a bool, and a failure ends its benchmark.
constexpr SIZE kPhotoSize{4000, 3000};
constexpr SIZE kCell{138, 134};
constexpr int kRepetitions = 5;

// A gradient with grain, which costs the decoder what a camera's photo does.
QImage Photo()
{
    QImage photo(kPhotoSize.cx, kPhotoSize.cy, QImage::Format_RGB32);
    std::minstd_rand random;
    for (int y = 0; y < photo.height(); ++y) {
        auto* const row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const auto grain = static_cast<int>(random() % 24);
            // x / 20 and y / 15 both reach 199 and the grain 23, so no channel exceeds 222.
            row[x] = qRgb(x / 20 + grain, y / 15 + grain, 100 + grain);
        }
    }
    return photo;
}

bool DecodeOneEighth(const std::string& path)
{
    const Owned<FILE*, std::fclose> file(std::fopen(path.c_str(), "rb"));
    jpeg_error_mgr errors{};
    // The standard error manager exits the program on a fatal decoding error, so no error code
    // comes back here.
    jpeg_decompress_struct info{.err = jpeg_std_error(&errors)};
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    // Has to follow jpeg_read_header, which resets the scale. The 4000 x 3000 photo comes out as
    // 500 x 375.
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    // The output size is known only once jpeg_start_decompress has run. One row is enough, as the
    // samples are thrown away.
    std::vector<JSAMPLE> row(info.output_width * info.output_components);
    for (JSAMPROW samples = row.data(); info.output_scanline < info.output_height;)
        jpeg_read_scanlines(&info, &samples, 1);
    jpeg_destroy_decompress(&info);
    return true;
}

bool MakeThumbnail(std::u16string_view path)
{
    return CImageCtrl::getInstance()->CreateThumbnail(path, kCell).bitmap != nullptr;
}

// As the editor asks for it. With no view open, only the file tells how it went.
bool SaveTurned(CQMVConnector& connector, std::u16string_view path, std::u16string_view target)
{
    CImageEditInfo info;
    info.SetSourcePath(path);
    info.SetImageSize(kPhotoSize);
    info.SetRotation(kQuarterTurn);
    connector.RequestSaveEditedImage(target, SAVE_FORMAT_JPEG, false, info, 0);
    // The turned photo has to read back as 3000 x 4000, so a file saved without the turn counts as
    // a failure.
    return CImageCtrl::getInstance()->GetImageSize(target) == TurnedSize(kPhotoSize, kQuarterTurn);
}

void Add(const char* name, const std::function<bool()>& work)
{
    // Copies the function, since the one passed in is a temporary that is gone when the benchmark
    // runs.
    const auto run = [work](benchmark::State& state) {
        for (auto _ : state) {
            if (!work()) {
                state.SkipWithError("failed");
                break;
            }
        }
    };
    // Real time decides when the 0.1 seconds are reached, because this process's CPU time would
    // miss the work done by the vips process.
    benchmark::RegisterBenchmark(name, run)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.1)
        ->Repetitions(kRepetitions);
}

} // namespace

int main(int argc, char** argv)
{
    const QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    const std::string camera = root + "/camera.jpg";
    const std::string saved = root + "/saved.jpg";
    platform::MountDevice(root);
    g_ptLogger = CPPCLog::getInstance();
    CQMVConnector connector(nullptr);
    const QImage photo = Photo();
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(root + "/bare.jpg") << JpegFile(photo, {.quality = 90});
    std::ofstream(camera) << JpegFile(photo, {.thumbnail = photo.scaled(320, 240), .quality = 90});

    Add("one-eighth decode", [&] { return DecodeOneEighth(camera); });
    Add("embedded thumbnail", [] { return MakeThumbnail(u"\\camera.jpg"); });
    Add("decoded thumbnail", [] { return MakeThumbnail(u"\\bare.jpg"); });
    Add("vips rot", [&] {
        std::filesystem::remove(saved);
        return QProcess::execute("vips", {"rot", camera.c_str(), (saved + "[Q=80]").c_str(), "d90"}) == 0;
    });
    Add("save turned", [&] {
        // A file left by the previous iteration would make a failed save look like a success.
        std::filesystem::remove(saved);
        return SaveTurned(connector, u"\\camera.jpg", u"\\saved.jpg");
    });
    return RunAndPrintRatios(argc, argv,
                             {{"embedded thumbnail", "one-eighth decode", 0.05},
                              {"decoded thumbnail", "one-eighth decode", 1.15},
                              {"save turned", "vips rot", 1.5}});
}
