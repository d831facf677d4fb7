// lumetta-demo DEVICE CARD: fills two folders with something to look at. It never replaces a file.
#include "tools/demo/Media.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// The colours run from the zenith down to the nearest land, with the sun's between horizon and
// land; the last number is the sun's height. All suns here stand above 0.66, where the farthest
// ridge has its foot.
constexpr Light kDawn{0x3B4A9C, 0xD98FB5, 0xFFD9A8, 0xFFE9B8, 0x8F78B8, 0x1F1A45, 0.36};
constexpr Light kNoon{0x1B6FD0, 0x6DB8F2, 0xE0F3FA, 0xFFFBE0, 0x5F8FC4, 0x123F35, 0.14};
constexpr Light kSpring{0x3C9BE0, 0x9AD8F0, 0xF6F8D0, 0xFFF6C0, 0x8CC8A0, 0x2F7D22, 0.2};
constexpr Light kSunset{0x47246E, 0xE8566A, 0xFFC55E, 0xFFE08A, 0xB04A72, 0x260F33, 0.42};
constexpr Light kDesert{0x2A8CB0, 0x9ED6CC, 0xFFE6B0, 0xFFF2C8, 0xF0AE6A, 0x9A3A1C, 0.26};
constexpr Light kMist{0x6FB0B0, 0xBFE0D2, 0xF5F2D8, 0xFFF8DC, 0x7DB5A8, 0x08302F, 0.27};
constexpr Light kAutumn{0xE0803C, 0xF8BC60, 0xFFEDB8, 0xFFF4CC, 0xE0904E, 0x4A1420, 0.3};
constexpr Light kLagoon{0x0C8FD8, 0x4FD0E8, 0xE8FBF0, 0xFFFBE0, 0x58B8B0, 0x05708A, 0.2};
constexpr Light kNight{0x070B2A, 0x1B2F6E, 0x5A78B8, 0xD8E4FF, 0x2C4080, 0x050818, 0.18};
constexpr Light kPolar{0x040A20, 0x0A2C48, 0x2A7A80, 0xD8F4FF, 0x1C4460, 0x030A14, 0.1};

// Ridges, height, frequency, roughness and sharpness. Keep at least two ridges, since the painter
// divides by one less than their number.
constexpr Terrain kAlps{4, 0.5, 2.6, 0.45, true};
constexpr Terrain kRanges{6, 0.32, 2.2, 0.42, true};
constexpr Terrain kHills{5, 0.24, 1.5, 0.2, false};
constexpr Terrain kDunes{5, 0.26, 1.9, 0.1, false};
constexpr Terrain kIslands{2, 0.14, 2.5, 0.4, false};

// A file to be, with the function that paints and encodes it. Names must differ within a folder,
// as files are written at the same time and one that exists is skipped.
struct Scene {
    const char* name;
    std::string (*encode)(const Landscape&);
    Landscape landscape;
};

// Each folder lists its newest file first.
const Scene kPictures[] = {
    {"Alpine lake.jpg", PhotoWithPosition, {kNoon, kAlps, kSnow | kPines | kWater | kClouds, 41}},
    {"Evening sail.jpg", Photo, {kSunset, kIslands, kWater | kBoat | kClouds | kBirds, 5}},
    {"Balloons.jpg", Photo, {kSpring, kHills, kBalloons | kClouds, 8}},
    {"Northern lights.jpg", Photo, {kPolar, kAlps, kStars | kAurora | kSnow | kPines | kWater, 83}},
    {"Dunes.jpg", Photo, {kDesert, kDunes, 0, 4}},
    {"First light.jpg", Photo, {kDawn, kRanges, kPines | kClouds, 14}},
    {"Lagoon.jpg", Photo, {kLagoon, kIslands, kWater | kBoat | kClouds, 21}},
    {"Autumn ridge.jpg", Photo, {kAutumn, kRanges, kPines | kBirds, 9}},
    {"Misty forest.jpg", Photo, {kMist, kHills, kPines | kBirds, 17}},
    {"Moonrise.jpg", Photo, {kNight, kRanges, kStars | kPines | kWater, 6}},
    {"Summit.jpg", TurnedPhoto, {kDawn, kAlps, kSnow | kPines, 23}},
    {"Drifting.gif", AnimatedGif, {kDesert, kDunes, kBalloons, 2}},
    {"Crossing.mp4", Video, {kDawn, kIslands, kWater | kBoat | kClouds, 31}},
    {"Red canyon.png", Png, {kSunset, kRanges, kBirds, 27}},
    {"Meadows.bmp", Bmp, {kSpring, kHills, kPines | kClouds, 12}},
    {"Engraving.wbmp", Wbmp, {kMist, kRanges, kPines | kBirds, 19}},
    {"Lift-off.jpg", TallPhoto, {kAutumn, kHills, kBalloons | kClouds, 33}},
    {"Still water.jpg", Photo, {kMist, kAlps, kPines | kWater | kBirds, 35}},
    {"Desert night.jpg", Photo, {kNight, kDunes, kStars, 37}},
    {"High pass.jpg", Photo, {kNoon, kAlps, kSnow | kPines | kClouds, 79}},
    {"Golden bay.jpg", Photo, {kAutumn, kIslands, kWater | kBoat | kBirds, 43}},
    {"Afterglow.jpg", Photo, {kSunset, kAlps, kSnow | kPines | kWater, 47}},
    {"Morning flight.jpg", Photo, {kDawn, kRanges, kBalloons, 53}},
    {"Polar sky.jpg", TallPhoto, {kPolar, kHills, kStars | kAurora | kPines, 59}},
};

const Scene kHoliday[] = {
    {"Harbour.jpg", Photo, {kLagoon, kHills, kWater | kBoat | kBirds, 61}},
    {"Last evening.jpg", Photo, {kSunset, kDunes, kClouds | kBirds, 67}},
    {"Night sail.jpg", Photo, {kNight, kIslands, kStars | kWater | kBoat, 71}},
};

const Scene kWallpapers[] = {
    {"Dusk.jpg", TallPhoto, {kSunset, kRanges, kPines, 73}},
    {"Glacier.jpg", TallPhoto, {kLagoon, kAlps, kSnow | kWater, 79}},
};

const Scene kCardPictures[] = {
    {"Fjord.jpg", Photo, {kDawn, kAlps, kSnow | kWater | kBoat, 83}},
    {"Green valley.jpg", Photo, {kSpring, kRanges, kPines | kClouds, 89}},
    {"Festival.jpg", Photo, {kSunset, kHills, kBalloons, 97}},
};

constexpr const char* kNotes = R"(Things to try in Lumetta

Tap a picture to open it, swipe to the next one, and double-tap to zoom.
Hold a picture in the grid, or right-click it, for its menu.
F1 and F2 are the soft keys, Esc is the back key, and Ctrl+R turns the screen.
"Up" leads to the root, where the storage card is.
)";

// `contents` is called only when the file is about to be written, so listing the files costs no
// painting.
struct File {
    fs::path path;
    std::function<std::string()> contents;
};

// The order of the list matters: main gives each file an earlier time than the one before it.
std::vector<File> DemoFiles(const fs::path& device, const fs::path& card)
{
    std::vector<File> files;
    const auto addScenes = [&](const fs::path& folder, const auto& scenes) {
        // The function made below keeps a reference to the scene. That holds because the arrays
        // passed in live as long as the program.
        for (const Scene& scene : scenes)
            files.push_back({folder / scene.name, [&scene] { return scene.encode(scene.landscape); }});
    };
    const auto addContact = [&](const std::string& given, const std::string& family, const std::string& phone) {
        // The function copies the three strings, since those passed in are temporaries that end
        // with the call.
        files.push_back({device / "Windows/Contacts" / (given + " " + family + ".vcf"),
                         [=] { return VCard(given, family, phone); }});
    };

    // A phone whose camera has taken nothing yet starts in this folder.
    const fs::path pictures = device / "My Documents/My Pictures";
    addScenes(pictures, kPictures);
    addScenes(pictures / "Holiday", kHoliday);
    addScenes(pictures / "Wallpapers", kWallpapers);
    addScenes(card / "Pictures", kCardPictures);
    files.push_back({pictures / "Chimes.wav", Chimes});
    files.push_back({pictures / "Read me.txt", [] { return kNotes; }});
    addContact("Amara", "Okafor", "+1-202-555-0101");
    addContact("Jonas", "Lindqvist", "+1-202-555-0102");
    addContact("Mei", "Tanaka", "+1-202-555-0103");
    addContact("Zoë", "Marchand", "+1-202-555-0104");
    return files;
}

// True also for a file that was there already, which is left alone before any painting is done. A
// second run is therefore quick and adds only what is missing.
bool Write(const File& file, fs::file_time_type time)
{
    std::error_code error;
    // symlink_status looks at a link itself, so even a link that leads nowhere counts as a file
    // and is not written through.
    if (fs::exists(fs::symlink_status(file.path, error)))
        return true;
    const std::string contents = file.contents();
    // An error here needs no check of its own: without the folder, opening the file fails below.
    fs::create_directories(file.path.parent_path(), error);
    // The flush brings out errors such as a full disk while the stream can still be tested. What
    // was written is then removed, or the next run would take the partial file for a finished one.
    if (contents.empty() || !(std::ofstream(file.path, std::ios::binary) << contents << std::flush)) {
        fs::remove(file.path, error);
        return false;
    }
    // Comes after the stream has closed, because writing would set the time anew. A failure here
    // costs only the order of the files, so it is ignored.
    fs::last_write_time(file.path, time, error);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || argv[1][0] == '-') {
        std::cerr << "usage: lumetta-demo DEVICE CARD\n";
        return 2;
    }

    // 29 hours and 37 minutes, so that the files differ in time of day as well as in date.
    constexpr std::chrono::minutes kTimeBetweenFiles(1777);
    const std::vector<File> files = DemoFiles(argv[1], argv[2]);
    std::vector<std::future<bool>> written;
    written.reserve(files.size());
    fs::file_time_type time = fs::file_time_type::clock::now();
    // The time is counted down on this thread and copied into each task, so the files get their
    // times in list order however the threads run. The first is 1777 minutes old, the second 3554.
    for (const File& file : files)
        written.push_back(std::async(std::launch::async, Write, file, time -= kTimeBetweenFiles));

    for (std::size_t index = 0; index < files.size(); ++index) {
        // Waits in list order, so the first failure in the list is the one named. Returning early
        // still lets the other files finish: a future from std::async waits for its task when it
        // is destroyed.
        if (!written[index].get()) {
            std::cerr << "lumetta-demo: cannot write " << files[index].path.string() << '\n';
            return 1;
        }
    }
    return 0;
}
