// What the tests of the crop tool, the editor and the "Set as" view share.
#pragma once

#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <gmock/gmock.h>

class PictureToolTest : public GalleryTest {
protected:
    static constexpr std::u16string_view kFolder = u"\\Photos";
    static constexpr std::u16string_view kViewerClass = u"IMAGEMEDIAVIEW";

    // Makes the file the folder's picture and opens it from the browser.
    void View(std::u16string_view name, std::string_view contents)
    {
        m_path = std::u16string(kFolder) + u"\\" + std::u16string(name);
        Write(m_path, contents);
        Browse(kFolder);
        Press(VK_RETURN);
        ASSERT_EQ(FrontWindowClass(), kViewerClass);
    }

    SavedPicture Saved() const { return ReadPicture(Contents(m_path)); }

    static POINT OnScreen(POINT client) { return {client.x, client.y + FrontWindowRect().top}; }

    // The box around what the window in front shows in this colour.
    static RECT ShownArea(COLORREF color)
    {
        const QImage screen = Screenshot();
        const RECT window = FrontWindowRect();
        QRect area;
        for (int y = window.top; y < window.bottom; ++y) {
            for (int x = window.left; x < window.right; ++x) {
                if (IsNear(ColorAt(screen, {x, y}), color))
                    area |= QRect(x, y, 1, 1);
            }
        }
        return RECT::At({area.x(), area.y()}, {area.width(), area.height()});
    }

    static JpegExtras CameraExtras()
    {
        return {.orientation = 6,
                .gps = {{{48, 51, 29.5}, {2, 17, 40.25}, 35}},
                .thumbnail = QuadrantPicture({160, 120}),
                .camera = "Pocket 3",
                .date = "2024:05:17 14:30:00",
                .profile = ColorProfile()};
    }

    static void ExpectCameraExtras(const SavedPicture& saved, int orientation)
    {
        const JpegExtras camera = CameraExtras();
        EXPECT_EQ(saved.extras.orientation, orientation);
        EXPECT_EQ(saved.extras.gps, camera.gps);
        EXPECT_EQ(saved.extras.camera, camera.camera);
        EXPECT_EQ(saved.extras.date, camera.date);
        EXPECT_TRUE(saved.extras.profile == camera.profile);
        EXPECT_EQ(saved.exifSize, saved.size);
        EXPECT_TRUE(saved.extras.thumbnail.isNull());
    }

    // Takes the end off the file, behind the program's back, and gives what is left.
    std::string CutFileShort() const
    {
        const std::string whole = Contents(m_path);
        Write(m_path, whole.substr(0, whole.size() * 2 / 3));
        return Contents(m_path);
    }

    void ExpectRefusal(std::u16string_view text, std::string_view untouched) const
    {
        EXPECT_EQ(BoxCaption(), u"Error");
        EXPECT_EQ(BoxText(), text);
        Answer(IDOK);
        EXPECT_TRUE(Contents(m_path) == untouched);
    }

    std::u16string m_path;
};
