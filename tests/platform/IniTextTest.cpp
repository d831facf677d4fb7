#include "platform/registry/IniText.h"

#include <gtest/gtest.h>

namespace {

using platform::IniChange;
using platform::IniText;

IniText Read(const QByteArray& text)
{
    auto read = IniText::Read(text);
    EXPECT_TRUE(read.has_value());
    return read ? std::move(*read) : *IniText::Read({});
}

TEST(IniText, IsDamagedWhereTheReaderTakesALineOtherwiseThanItSays)
{
    const struct {
        QByteArray text;
        std::size_t unreadable; // the first line that cannot be read, from 1; 0 for none
    } cases[] = {
        {"[A]\nPlayer=mpv --title \\\"x\nShare=up\n", 0},
        {"\xEF\xBB\xBF[A]\n; mine\n  # by hand\n\nx=1\n", 0},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx=1\n\xEF\xBB\xBFy=2\n", 0},
        {"\t[A] ; mine\n[ B ]\nx=1\n[General]\ny=2\n", 0},
        {"[A]\nx=1\nx=2\n", 0},
        // The reader takes sections in the order of their names, wherever they stand.
        {"[A\\B]\nx=1\n\n[A]\nB\\x=2\n", 0},
        {"[a]\nx=1\n[A]\nx=2\n", 0},
        {"", 0},
        {"[A]\nPlayer=a\\;b \"c\nShare=up\n[B]\nx=1\n", 2},
        {"[A]\nPlayer=mpv \"x\nShare=up\n", 2},
        {"[A]\nPlayer=mpv \"x\nShare=" + QByteArray(200000, 'u') + '\n', 2},
        {"[A]\nPlayer=C:\\mpv\\\nShare=up\n", 2},
        {"[A]\nPlayer=\"x\n\nShare=up\n", 2},
        // Nothing follows to be read together with the last line.
        {"[A]\nShare=up\nPlayer=\"x", 0},
        {"[A]\nShare=up\nPlayer=C:\\\n", 0},
        {"[A]\\\n\nShare=up\n", 0},
        {"[A] \"x\n# y=1\n", 1},
        {"[A]\noops\nx=1\n", 2},
        {"[A]\nx=1;y=2\nz;w=3\n", 3},
        {"[A\nx=1\n", 1},
        {"[A]\nx=1\ny\\\\z=2\n=3\n", 3},
        {"\xEF\xBB\xBFoops\r\n[A]\r\n", 1},
        // Nothing is read from these either, whatever they hold.
        {"[A]\nx=1\noops \"x", 3},
        {"[A]\nx=1\nMy\"Share=upload --album x\n", 3},
        {"[A]\nMy\"Share=upload\nx=1\n", 2},
        // The line named is the one that takes in the others, not one that the reader reads as it says.
        {"[A]\nOpen=xdg-open\nx=1\nOpen=\"x \\\"unterminated\nPlayer=mpv\n", 4},
    };
    for (const auto& [text, unreadable] : cases) {
        SCOPED_TRACE(text.toStdString());
        const IniText read = Read(text);
        const auto& line = read.FirstUnreadableLine();
        EXPECT_EQ(line ? line->number : 0, unreadable);
    }
    const auto line = Read("[A]\nx=1\nPlayer=mpv \"x\nShare=up\n").FirstUnreadableLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "Player=mpv \"x");
}

// Enough lines that they are read on several threads at once. Each case's lines are its own, so that none is known from
// a reading before.
TEST(IniText, ReadsAFileOfManyLinesLineByLine)
{
    constexpr int kLines = 8000;
    const struct {
        int at; // where the line goes, from 1
        QByteArray line;
        std::size_t unreadable;
    } cases[] = {{kLines / 2, "Mine=1", 0}, {kLines - 10, "oops", kLines - 10}, {kLines / 3, "Open=\"x", kLines / 3}};
    for (const auto& [at, line, unreadable] : cases) {
        SCOPED_TRACE(line.toStdString());
        const QByteArray prefix = "K" + QByteArray::number(&line - &cases[0].line) + '_';
        QByteArray text = "[HKEY_CURRENT_USER]\n";
        for (int number = 2; number <= kLines; ++number)
            text += number == at ? line + '\n' : prefix + QByteArray::number(number) + "=dword:1\n";
        const IniText read = Read(text);
        const auto& found = read.FirstUnreadableLine();
        EXPECT_EQ(found ? found->number : 0, unreadable);
        if (unreadable == 0) {
            EXPECT_EQ(read.Values().size(), kLines - 1);
            const QByteArray changed = prefix + QByteArray::number(kLines - 1) + "=dword:1\n";
            EXPECT_EQ(read.Changed({{"HKEY_CURRENT_USER/" + prefix + QByteArray::number(kLines - 1), "2"}}),
                      QByteArray(text).replace(changed, prefix + QByteArray::number(kLines - 1) + "=2\n"));
        }
    }
}

TEST(IniText, ChangesTheLineFromWhichTheReaderTakesTheValue)
{
    const struct {
        QByteArray text;
        IniChange change;
        QByteArray changed;
    } cases[] = {
        {"\xEF\xBB\xBF[HKCU]\na\\b=1\n", {"HKCU/a/b", "2"}, "\xEF\xBB\xBF[HKCU]\na\\b=2\n"},
        {"[HKCU] ; mine\na=1\n; after\n", {"HKCU/a", "2"}, "[HKCU] ; mine\na=2\n; after\n"},
        {"[ HKCU ]\n  a = 1\n", {"HKCU/a", "2"}, "[ HKCU ]\na=2\n"},
        {"[HKCU]\nPl%61yer=mpv\n", {"HKCU/Player", "vlc"}, "[HKCU]\nPlayer=vlc\n"},
        {"[HKCU]\nMy Key\\Some Name=1\n", {"HKCU/My Key/Some Name", "2"}, "[HKCU]\nMy%20Key\\Some%20Name=2\n"},
        {"[HKCU\\Software]\na=1\n", {"HKCU/Software/a", "2"}, "[HKCU\\Software]\na=2\n"},
        {"a=1\n[HKCU]\n", {"a", "2"}, "a=2\n[HKCU]\n"},
        {"[HKCU]\na=1\na=2\n", {"HKCU/a", "3"}, "[HKCU]\na=1\na=3\n"},
        // On the line from which the reader takes it, in whichever section that stands, however often it is given.
        {"[HKCU\\Sub]\na=1\n\n[HKCU]\nSub\\a=2\n", {"HKCU/Sub/a", "3"}, "[HKCU\\Sub]\na=3\n\n[HKCU]\nSub\\a=2\n"},
        {"[HKCU]\nSub\\a=1\n[HKCU\\Sub]\na=2\n", {"HKCU/Sub/a", "3"}, "[HKCU]\nSub\\a=1\n[HKCU\\Sub]\na=3\n"},
        {"[HKCU\\Sub]\na=0\n[HKCU]\nSub\\a=0\n", {"HKCU/Sub/a", "1"}, "[HKCU\\Sub]\na=1\n[HKCU]\nSub\\a=0\n"},
        {"[HKCU]\na=0\nb=1\na=0\n", {"HKCU/a", "1"}, "[HKCU]\na=0\nb=1\na=1\n"},
        // A remark after the value stays, and so do its blanks; the lines that a value took in go with it.
        {"[HKCU]\na=5 ; set by me\n", {"HKCU/a", "6"}, "[HKCU]\na=6 ; set by me\n"},
        {"[HKCU]\na=\"x;y\";mine\n", {"HKCU/a", "z"}, "[HKCU]\na=z;mine\n"},
        {"[HKCU]\na=\"x\n;y\"\nb=1\n", {"HKCU/a", "z"}, "[HKCU]\na=z\nb=1\n"},
        // Added at the end of its section, with the text's own line breaks.
        {"[HKCU]\r\na=1\r\n; mine\r\n[HKLM]\r\nb=1",
         {"HKCU/c", "2"},
         "[HKCU]\r\na=1\r\nc=2\r\n; mine\r\n[HKLM]\r\nb=1"},
        {"[HKCU]\r\na=1", {"HKCU/c", "2"}, "[HKCU]\r\na=1\r\nc=2\r\n"},
        {"; mine\r[HKCU]\r", {"HKCU/c", "2"}, "; mine\r[HKCU]\rc=2\r"},
        {"[HKCU]\na=1\n[HKLM]\nb=1\n[ HKCU ]\n", {"HKCU/c", "2"}, "[HKCU]\na=1\n[HKLM]\nb=1\n[ HKCU ]\nc=2\n"},
        {"; mine", {"HKCU/c", "2"}, "; mine\n\n[HKCU]\nc=2\n"},
        {"[HKCU]\na=1\n", {"HKLM/b/c", "2"}, "[HKCU]\na=1\n\n[HKLM]\nb\\c=2\n"},
        {"", {"HKCU/c", "x, \"y\""}, "[HKCU]\nc=\"x, \\\"y\\\"\"\n"},
        // A last line that would run on into what is added is spelt anew, as the reader takes it, with its remark.
        {"[HKCU]\na=C:\\\n", {"HKCU/c", "2"}, "[HKCU]\na=C:\nc=2\n"},
        {"[HKCU]\na=1\\;\\\n", {"HKCU/c", "2"}, "[HKCU]\na=1;\\\nc=2\n"},
        {"[HKCU]\na=1\\;\\\n", {"HKLM/c", "2"}, "[HKCU]\na=1;\\\n\n[HKLM]\nc=2\n"},
        {"[HKCU]\na=1\\;\\\n", {"HKCU/a", "2"}, "[HKCU]\na=2;\\\n"},
        {"[HKCU]\na=\"x y", {"HKLM/c", "2"}, "[HKCU]\na=x y\n\n[HKLM]\nc=2\n"},
        {"[HKCU]\na=C:\\\n\n; mine\n", {"HKLM/c", "2"}, "[HKCU]\na=C:\\\n\n; mine\n\n[HKLM]\nc=2\n"},
        {"[HKCU]\na=1\n# mine\\", {"HKLM/c", "2"}, "[HKCU]\na=1\n\n[HKLM]\nc=2\n# mine\\"},
        {"[HKCU]\nj=\"x\n; mine\nk\"\n[HKLM]\nb=1\n",
         {"HKLM/c", "2"},
         "[HKCU]\nj=\"x\n; mine\nk\"\n[HKLM]\nb=1\nc=2\n"},
        {"[HKCU]\na=1\n[HKX] \"x\n[HKLM]\n; mine",
         {"HKLM/c", "2"},
         "[HKCU]\na=1\n\n[HKLM]\nc=2\n[HKX] \"x\n[HKLM]\n; mine"},
        // Taken out wherever the reader would find it, and nothing else.
        {"\xEF\xBB\xBF; mine\n[ HKCU ] ; x\nA%62=1\nc=2\nb=3\n",
         {"HKCU/Ab", std::nullopt},
         "\xEF\xBB\xBF; mine\n[ HKCU ] ; x\nc=2\nb=3\n"},
        {"[HKCU]\na=1\n[HKLM]\n[HKCU]\na=2", {"HKCU/a", std::nullopt}, "[HKCU]\n[HKLM]\n[HKCU]\n"},
        {"[HKCU\\Sub]\na=1\n[HKCU]\nSub\\a=\"2\n;\"\nb=1\n",
         {"HKCU/Sub/a", std::nullopt},
         "[HKCU\\Sub]\n[HKCU]\nb=1\n"},
        {"[HKCU]\na=1\n", {"HKCU/b", std::nullopt}, "[HKCU]\na=1\n"},
    };
    for (const auto& [text, change, changed] : cases) {
        SCOPED_TRACE(text.toStdString() + " / " + change.path.toStdString());
        const IniText read = Read(text);
        ASSERT_FALSE(read.FirstUnreadableLine());
        EXPECT_EQ(read.Changed({change}), changed);
    }
}

TEST(IniText, MakesSeveralChangesInTurn)
{
    const IniText read = Read("; mine\n[HKCU]\na=1\n");
    EXPECT_EQ(read.Changed({{"HKCU/b", "2"}, {"HKCU/a", std::nullopt}, {"HKCU/b", "3"}, {"HKLM/c", "4"}}),
              "; mine\n[HKCU]\nb=3\n\n[HKLM]\nc=4\n");
}

} // namespace
