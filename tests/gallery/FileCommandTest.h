// The browser, driven by file name.
#pragma once

#include "platform/Text.h"
#include "tests/gallery/BrowserFixture.h"

#include <gmock/gmock.h>

class FileCommandTest : public BrowserFixture {
protected:
    static int IndexOf(std::u16string_view name)
    {
        const Texts names = Listed();
        // A name that is not listed gives the number of items, an index past the last one.
        return static_cast<int>(std::ranges::find(names, name) - names.begin());
    }

    // Both are for the first page.
    static void Mark(std::u16string_view name) { TapCheckBox(IndexOf(name)); }
    static void Focus(std::u16string_view name)
    {
        constexpr int kColumns = 3;
        // Goes through the first column, which each row has even when the last row is short. From
        // item 4 to item 2, for example: one left to 3, one up to 0, two right to 2.
        Press(VK_LEFT, IndexOf(Focused()) % kColumns);
        const int rows = IndexOf(name) / kColumns - IndexOf(Focused()) / kColumns;
        Press(rows > 0 ? VK_DOWN : VK_UP, std::abs(rows));
        Press(VK_RIGHT, IndexOf(name) % kColumns);
        ASSERT_EQ(Focused(), name);
    }

    static void ExpectBox(std::u16string_view caption, std::u16string_view part, int answer = IDOK)
    {
        // These checks do not stop the test, so the box is answered even when its text is wrong.
        EXPECT_EQ(ToUtf8(BoxCaption()), ToUtf8(caption));
        EXPECT_THAT(ToUtf8(BoxText()), testing::HasSubstr(ToUtf8(part)));
        Answer(answer);
    }
};
