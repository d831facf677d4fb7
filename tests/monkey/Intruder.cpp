/*
 * Chooses the next change to the shared files and returns it as a Deed: a closure that does the
 * work and the host paths it may touch. The dice are thrown while planning, not in the closure, so
 * it can run on another thread without upsetting the sequence of the seed. Plan holds the number
 * of files between two bounds. Since m_cardIsOut also flips at planning time, deeds must be
 * carried out, and in the order they were planned.
 */
#include "tests/monkey/Intruder.h"

#include "tests/support/Pictures.h"
#include "tests/support/Videos.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFewestFiles = 35;
constexpr std::size_t kMostFiles = 70;

} // namespace

Intruder::Intruder(DeviceTest& device, Dice& dice) : m_device(device), m_dice(dice)
{
    const QImage wide = QuadrantPicture({321, 241});
    const QImage small = QuadrantPicture({45, 31});
    const std::string photo = JpegFile(wide, {.orientation = 6, .gps = ExifPosition{{1, 2, 3}, {4, 5, 6}, 7}});
    m_samples = {{".jpg", JpegFile(QuadrantPicture({500, 420}), {.thumbnail = small})},
                 {".jpg", photo},
                 {".JPG", JpegFile(small, {.orientation = 3})},
                 {".jpg", JpegFile(QuadrantPicture({900, 2}))},
                 {".jpg", photo.substr(0, photo.size() * 2 / 3)},
                 {".jpg", "no picture"},
                 {".png", PngFile(wide)},
                 {".png", PngFile(FlatPicture({1, 1}, kRed))},
                 {".bmp", BmpFile(small)},
                 {".wbmp", WbmpFile(small)},
                 {".gif", AnimatedGifFile({{small}, {FlatPicture({9, 9}, kBlue)}})},
                 {".mp4", VideoBytes()},
                 {".wav", SoundBytes()},
                 {".txt", "words"},
                 {".zip", "unknown"}};
}

std::string Intruder::FreshName(const std::string& extension)
{
    // Few enough names that they meet, in both cases.
    return m_dice.Pick({"a", "A", "b", "née ", "%s%n", "x:y"}) + std::to_string(m_dice.Below(12)) + extension;
}

// Each file's contents are its own, so that the ledger can follow it.
Intruder::Deed Intruder::Write(const fs::path& path, const Sample& sample)
{
    // While the card is out, missing folders stay missing; the stream then fails to open and
    // nothing is written.
    return {[path, bytes = sample.bytes + std::to_string(++m_serial), mayMakeFolder = !m_cardIsOut] {
                std::error_code ignored;
                if (mayMakeFolder)
                    fs::create_directories(path.parent_path(), ignored);
                std::ofstream(path, std::ios::binary) << bytes;
            },
            {path}};
}

Intruder::Deed Intruder::AddFile()
{
    const Sample sample = m_dice.Pick(m_samples);
    // The first folder gets about 60 percent of the files: half outright, and a fifth of the other
    // half.
    const std::u16string_view folder = m_dice.OneIn(2) ? kFolders[0] : m_dice.Pick(kFolders);
    return Write(m_device.HostPath(folder) / FreshName(sample.extension), sample);
}

Intruder::Deed Intruder::MoveCard()
{
    // The new state is copied into the closure, and the whole card counts as touched, since all
    // its files come or go.
    m_cardIsOut = !m_cardIsOut;
    return {[this, pull = m_cardIsOut] { pull ? m_device.PullCard() : m_device.InsertCard(); },
            {m_device.CardFolder()}};
}

Intruder::Deed Intruder::Plan(const Ledger& ledger)
{
    const std::vector<fs::path> files = ledger.Files();
    // A missing card comes back after about three plans, while a present one stays for about 25.
    if (m_dice.OneIn(m_cardIsOut ? 3 : 25))
        return MoveCard();
    if (files.size() < kFewestFiles || (files.size() < kMostFiles && m_dice.OneIn(3)))
        return AddFile();

    const fs::path file = m_dice.Pick(files);
    // The sample's extension is ignored, so a .jpg may end up holding a sound.
    if (files.size() < kMostFiles && m_dice.OneIn(3))
        return Write(file, m_dice.Pick(m_samples));
    if (files.size() < kMostFiles && m_dice.OneIn(2)) {
        const std::string extension = m_dice.OneIn(4) ? m_dice.Pick(m_samples).extension : file.extension().string();
        const fs::path renamed = file.parent_path() / FreshName(extension);
        // A rename replaces a file that already has the new name, hence both paths are touched.
        return {[=] { std::rename(file.c_str(), renamed.c_str()); }, {file, renamed}};
    }
    // A file directly in a root must not take the whole root with it.
    const bool isRoot = file.parent_path() == m_device.CardFolder() || file.parent_path() == m_device.DeviceFolder();
    // Below 140 files one removal in 40 takes the folder, from there on one in two.
    const fs::path victim = !isRoot && m_dice.OneIn(files.size() < 2 * kMostFiles ? 40 : 2) ? file.parent_path() : file;
    return {[=] {
                std::error_code ignored;
                fs::remove_all(victim, ignored);
            },
            {victim}};
}
