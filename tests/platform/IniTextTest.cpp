#include "platform/registry/IniText.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::IniChange;
using platform::IniText;

// What Qt's own reader makes of a text, the judge of the grammar where its rules and the registry's agree.
std::optional<QString> QtReads(const QByteArray& text, const QString& path)
{
    static int count = 0;
    const QTemporaryDir folder;
    const QString name = folder.path() + '/' + QString::number(count++) + ".ini";
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    const QVariant value = QSettings(name, QSettings::IniFormat).value(path);
    return value.isValid() ? std::optional(value.toStringList().join(u", ")) : std::nullopt;
}

TEST(IniText, IsDamagedWhereItCannotBeReadAlike)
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
        {"[A\\B]\nx=1\n\n[A]\nB\\x=2\n", 0},
        {"[a]\nx=1\n[A]\nx=2\n", 0},
        {"", 0},
        // Lines that run on are read as they run on.
        {"[A]\nPlayer=a\\;b \"c\nShare=up\n[B]\nx=1\n", 0},
        {"[A]\nPlayer=mpv \"x\nShare=" + QByteArray(200000, 'u') + '\n', 0},
        {"[A]\nPlayer=C:\\mpv\\\nShare=up\n", 0},
        {"[A]\nPlayer=\"x\n\nShare=up\n", 0},
        {"[A]\nShare=up\nPlayer=\"x", 0},
        {"[A]\\\n\nShare=up\n", 0},
        {"[A] \"x\n# y=1\n", 0},
        {"[A]\nx=1\n=3\n", 0},
        {"# mine\n[A]\n#x\nx=@Rect(1)\ny=@String(a b)\nz=@@Size(1 2)\n", 0},
        // What Qt's reader calls ill-formed.
        {"[A]\noops\nx=1\n", 2},
        {"[A]\nx=1;y=2\nz;w=3\n", 3},
        {"[A\nx=1\n", 1},
        {"\xEF\xBB\xBFoops\r\n[A]\r\n", 1},
        {"[A]\nx=1\noops \"x", 3},
        {"[A]\nx=1\nMy\"Share=upload --album x\n", 3},
        {"[A]\nMy\"Share=upload\nx=1\n", 2},
        // What it reads as another type than a text.
        {"[A]\nx=@ByteArray(ab)\n", 2},
        {"[A]\nx=1\ny=@Rect(1 2 3 4)\n", 3},
        {"x=@Invalid()\n", 1},
        {"x=a, @Variant(b)\n", 1},
    };
    for (const auto& [text, unreadable] : cases) {
        SCOPED_TRACE(text.left(100).toStdString());
        const auto line = IniText(text).FirstUnreadableLine();
        EXPECT_EQ(line ? line->number : 0, unreadable);
    }
    const auto line = IniText("[A]\r\nx=1\r\n  oops ; mine\r\n").FirstUnreadableLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "  oops ; mine");
}

TEST(IniText, ReadsAValueAsQtsReaderDoes)
{
    const struct {
        QByteArray text;
        QString path;
        std::optional<QString> value;
    } cases[] = {
        {"[HKLM]\nCommands\\Share=/bin/upload --album \\\"Summer days\\\"\n", "HKLM/Commands/Share",
         "/bin/upload --album \"Summer days\""},
        {"[HKLM]\nOpen=xdg-open \\\n    --verbose\n", "HKLM/Open", "xdg-open     --verbose"},
        {"[HKLM]\nOpen=xdg-open \\\r\n--verbose\r\nx=1\r\n", "HKLM/Open", "xdg-open --verbose"},
        {"[HKLM]\nNote=\"a\nb\" c\nx=1\n", "HKLM/Note", "a\nbc"},
        {"[HKLM]\nNote=\"a\n;b", "HKLM/Note", "a\n;b"},
        {"[HKLM]\nList = a , b,\"c \" ; mine\n", "HKLM/List", "a, b, c "},
        {"[HKLM]\nx=a\\;b\\x41\\101\\q\\t.\n", "HKLM/x", "abAA\t."},
        {"[HKLM]\nx=  \"  \"  \n", "HKLM/x", "  "},
        {"[HKLM]\nx=\xC3\\n\xA9\n", "HKLM/x", "\n\u00E9"},
        {"[HKLM]\nx=@@y\nz=@String(a, b)\n", "HKLM/x", "@y"},
        {"[HKLM]\nz=@String(a\\, b)\n", "HKLM/z", "a b"},
        {"[HKLM]\nw=@Rect(1)\n", "HKLM/w", "@Rect(1)"},
        {"[HKLM\\Sub%20Key]\nDCF%4Eumber%U00e9 = 1\n", "HKLM/Sub Key/DCFNumber\u00E9", "1"},
        {"[ general ]\nx=1\n[%General]\ny=2\n", "General/y", "2"},
        {"x=1\n[General]\ny=2\n", "y", "2"},
        {"\xEF\xBB\xBF[A]\nx=1\n", "A/x", "1"},
        {"\xEF\xBB\xBF \tx=1\ny=2\n", " \tx", "1"},
        {"\xEF\xBB\xBF\n x=1\n", "x", "1"},
        {"[A]\n\\x=1\n", "A/x", std::nullopt},
        {"[A]\n\vx\f =\v1\v\n", "A/x", "\v1\v"},
        {"[A]\nx\\=y=1\n", "A/x/=y", "1"},
        {"[A]\n\"x=y\"=1\n", "A/\"x=y\"", "1"},
        {"[A] ; mine\nx=1 ; \"\ny=2\n", "A/y", "2"},
    };
    for (const auto& [text, path, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(IniText(text).Value(path), value);
        EXPECT_EQ(QtReads(text, path), value);
    }
    // Qt's reader drops the empty names of a path that it looks up.
    EXPECT_EQ(IniText("[A]\nB\\x=1\n").Value("/A//B/x/"), "1");
}

// The registry's rules: a name in any case, and the later line wins.
TEST(IniText, ReadsANameGivenTwiceFromTheLaterLine)
{
    const struct {
        QByteArray text;
        QString value; // of A/B/x, looked up as a/b/X
        std::size_t later, earlier;
    } cases[] = {
        {"[A]\nB\\x=1\nB\\x=2\n", "2", 3, 2},
        {"[A]\nB\\x=1\nb\\X=2\n", "2", 3, 2},
        {"[A]\nb\\X=1\nB\\x=2\n", "2", 3, 2},
        {"[A\\B]\nx=1\n[A]\nb\\X=2\n", "2", 4, 2},
        {"[a]\nb\\x=1\n[A\\B]\nx=2\n", "2", 4, 2},
        {"[A\\B]\nX=1\n[a\\b]\nx=2\n", "2", 4, 2},
        {"[a\\b]\nx=1\n[A]\nB\\X=2\n[B]\ny=3\n", "2", 4, 2},
        {"[A]\nB\\x=1\n[C]\ny=1\n[a]\nb\\x=2\n", "2", 6, 2},
    };
    for (const auto& [text, value, later, earlier] : cases) {
        SCOPED_TRACE(text.toStdString());
        const IniText read(text);
        EXPECT_EQ(read.Value("a/b/X"), value);
        const auto again = read.FirstValueGivenAgain();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->first.number, later);
        EXPECT_EQ(again->second.number, earlier);
        // A change lands on the line that counts.
        const QByteArray changed = *read.Changed({{"A/B/x", "3"}});
        EXPECT_EQ(IniText(changed).Value("A/B/x"), "3");
        EXPECT_EQ(changed, QByteArray(text).replace("=2\n", "=3\n"));
    }
    EXPECT_FALSE(IniText("[A]\nx=1\n[B]\nx=1\n# x=2\n").FirstValueGivenAgain());
}

TEST(IniText, ChangesOnlyTheBytesOfTheValue)
{
    const struct {
        QByteArray text;
        IniChange change;
        QByteArray changed;
    } cases[] = {
        {"\xEF\xBB\xBF[HKCU]\na\\b=1\n", {"HKCU/a/b", "2"}, "\xEF\xBB\xBF[HKCU]\na\\b=2\n"},
        {"[HKCU] ; mine\na=1\n; after\n", {"HKCU/a", "2"}, "[HKCU] ; mine\na=2\n; after\n"},
        {"[ HKCU ]\n  a = 1\n", {"HKCU/a", "2"}, "[ HKCU ]\n  a = 2\n"},
        {"[HKCU]\nPl%61yer=mpv\n", {"HKCU/player", "vlc"}, "[HKCU]\nPl%61yer=vlc\n"},
        {"[HKCU]\nMy Key\\Some Name=1\n", {"HKCU/My Key/Some Name", "2"}, "[HKCU]\nMy Key\\Some Name=2\n"},
        {"[HKCU\\Software]\na=1\n", {"HKCU/Software/a", "2"}, "[HKCU\\Software]\na=2\n"},
        {"a=1\n[HKCU]\n", {"a", "2"}, "a=2\n[HKCU]\n"},
        {"[HKCU]\nShare=\nb=1\n", {"HKCU/Share", "up"}, "[HKCU]\nShare=up\nb=1\n"},
        {"[HKCU]\nShare=", {"HKCU/Share", "up"}, "[HKCU]\nShare=up"},
        {"[HKCU]\na=5 ; set by me\n", {"HKCU/a", "6"}, "[HKCU]\na=6 ; set by me\n"},
        {"[HKCU]\na=\"x;y\";mine\n", {"HKCU/a", "z"}, "[HKCU]\na=z;mine\n"},
        {"[HKCU]\na=\"x\n;y\"\nb=1\n", {"HKCU/a", "z"}, "[HKCU]\na=z\nb=1\n"},
        {"[HKCU]\na=1\\;\\\n", {"HKCU/a", "2"}, "[HKCU]\na=2\n"},
        {"[HKCU]\na=1\n", {"HKCU/a", "vlc, \"big\""}, "[HKCU]\na=\"vlc, \\\"big\\\"\"\n"},
        {"[HKCU]\na=1\n", {"HKCU/a", " @x\t"}, "[HKCU]\na=\" @x\\t\"\n"},
        {"[HKCU]\na=1\n", {"HKCU/a", "@x"}, "[HKCU]\na=@@x\n"},
        {"[HKCU]\na=1\n",
         {"HKCU/a", QString::fromUtf16(u"\u00E9\0"
                                       "1",
                                       3)},
         "[HKCU]\na=@String(\xC3\xA9\\0\\x31)\n"},
        // Added at the end of its section, with the text's own line breaks.
        {"[HKCU]\r\na=1\r\n; mine\r\n[HKLM]\r\nb=1",
         {"HKCU/c", "2"},
         "[HKCU]\r\na=1\r\nc=2\r\n; mine\r\n[HKLM]\r\nb=1"},
        {"[HKCU]\r\na=1", {"HKCU/c", "2"}, "[HKCU]\r\na=1\r\nc=2\r\n"},
        {"; mine\r[HKCU]\r", {"HKCU/c", "2"}, "; mine\r[HKCU]\rc=2\r"},
        {"[HKCU]\na=1\n[HKLM]\nb=1\n[ HKCU ]\n", {"HKCU/c", "2"}, "[HKCU]\na=1\n[HKLM]\nb=1\n[ HKCU ]\nc=2\n"},
        {"[HKCU]\na=1\n[HKCU\\Sub]\nb=1\n", {"HKCU/Sub/c d", "2"}, "[HKCU]\na=1\n[HKCU\\Sub]\nb=1\nc%20d=2\n"},
        {"; mine", {"HKCU/c", "2"}, "; mine\n\n[HKCU]\nc=2\n"},
        {"[HKCU]\na=1\n", {"HKLM/b/c", "2"}, "[HKCU]\na=1\n\n[HKLM]\nb\\c=2\n"},
        {"", {"HKCU/c", "x, \"y\""}, "[HKCU]\nc=\"x, \\\"y\\\"\"\n"},
        {"[HKCU]\na=1\n# mine\\", {"HKLM/c", "2"}, "[HKCU]\na=1\n# mine\\\n\n[HKLM]\nc=2\n"},
        {"[HKCU]\nj=\"x\n; mine\nk\"\n[HKLM]\nb=1\n",
         {"HKLM/c", "2"},
         "[HKCU]\nj=\"x\n; mine\nk\"\n[HKLM]\nb=1\nc=2\n"},
        // Spelt as the file first spells its first names.
        {"[HKCU]\nsoftware\\mine\\x=1\nSoftware\\Mine\\y=2\n",
         {"HKCU/SOFTWARE/MINE/z", "3"},
         "[HKCU]\nsoftware\\mine\\x=1\nSoftware\\Mine\\y=2\nsoftware\\mine\\z=3\n"},
        {"[hkcu]\na=1\n", {"HKCU/b", "2"}, "[hkcu]\na=1\nb=2\n"},
        // Taken out, with every line that gives it, and nothing else.
        {"\xEF\xBB\xBF; mine\n[ HKCU ] ; x\nA%62=1\nc=2\nb=3\n",
         {"HKCU/Ab", std::nullopt},
         "\xEF\xBB\xBF; mine\n[ HKCU ] ; x\nc=2\nb=3\n"},
        {"[HKCU]\na=1\n[HKLM]\n[HKCU]\n  A=2", {"HKCU/a", std::nullopt}, "[HKCU]\n[HKLM]\n[HKCU]\n"},
        {"[HKCU\\Sub]\na=1\n[HKCU]\nSub\\a=\"2\n;\"\nb=1\n",
         {"HKCU/Sub/a", std::nullopt},
         "[HKCU\\Sub]\n[HKCU]\nb=1\n"},
        {"[HKCU]\na=1\n", {"HKCU/b", std::nullopt}, "[HKCU]\na=1\n"},
    };
    for (const auto& [text, change, changed] : cases) {
        SCOPED_TRACE(text.toStdString() + " / " + change.path.toStdString());
        const IniText read(text);
        ASSERT_FALSE(read.FirstUnreadableLine());
        const auto result = read.Changed({change});
        EXPECT_EQ(result, changed);
        if (!result || !change.text)
            continue;
        // As the file spells it.
        for (const auto& [path, value] : IniText(*result).Values()) {
            if (path.compare(change.path, Qt::CaseInsensitive) == 0) {
                EXPECT_EQ(QtReads(*result, path), change.text);
            }
        }
    }
}

TEST(IniText, MakesSeveralChangesInTurn)
{
    const IniText read("; mine\n[HKCU]\na=1\n");
    EXPECT_EQ(read.Changed({{"HKCU/b", "2"}, {"HKCU/a", std::nullopt}, {"HKCU/b", "3"}, {"HKLM/c", "4"}}),
              "; mine\n[HKCU]\nb=3\n\n[HKLM]\nc=4\n");
    EXPECT_EQ(IniText("").Changed({{"B/x", "1"}, {"A/y", "2"}, {"B/z", "3"}}), "[B]\nx=1\nz=3\n\n[A]\ny=2\n");
}

// A line that a "\" or a quotation mark runs on keeps every byte, whatever changes around it, and a new value goes
// after what it takes in, or before it where it takes in the rest of the file.
TEST(IniText, AddsNoValueThatALineWouldTakeIn)
{
    const QByteArray runOn[] = {"Open=xdg-open \\\n    --verbose", "Note=\"a\n; b\n[c]\nd=e\"", "Dir=C:\\Photos\\"};
    for (const QByteArray& line : runOn) {
        SCOPED_TRACE(line.toStdString());
        const QByteArray asValue = "[A]\n" + line + "\nx=1\n";
        const QByteArray asLast = "[A]\nx=1\n" + line;
        for (const QByteArray& text : {asValue, asLast, asLast + '\n'}) {
            const IniText read(text);
            ASSERT_FALSE(read.FirstUnreadableLine());
            const QString name = QString::fromUtf8(line.left(line.indexOf('=')));
            EXPECT_EQ(read.Value("A/" + name), QtReads(text, "A/" + name));
            for (const IniChange& change : {IniChange{"A/x", "2"}, IniChange{"A/new", "3"}, IniChange{"B/new", "4"}}) {
                const auto changed = read.Changed({change});
                ASSERT_TRUE(changed) << change.path.toStdString();
                EXPECT_TRUE(changed->contains(line));
                EXPECT_EQ(QtReads(*changed, change.path), change.text);
                EXPECT_EQ(QtReads(*changed, "A/" + name), QtReads(text, "A/" + name));
            }
        }
    }
    // A new line's break makes no one break of two with a line after it.
    EXPECT_EQ(IniText("[A]\nx=1\r\n[B]\r").Changed({{"A/new", "1"}, {"B/new", "2"}, {"C/new", "3"}}),
              "[A]\nx=1\r\nnew=1\r\n[B]\rnew=2\r\r[C]\rnew=3\r");
    EXPECT_EQ(IniText("[A]\nDir=\"C:\n").Changed({{"A/new", "1"}}), "[A]\nnew=1\nDir=\"C:\n");
    // A new section goes before the one that a quotation left open ends, where there is one.
    EXPECT_EQ(IniText("[A]\nx=1\n[B] \"\ny=1\n").Changed({{"B/z", "1"}}), "[A]\nx=1\n[B]\nz=1\n\n[B] \"\ny=1\n");
    const IniText cornered("; mine\nNote=\"x\n[B]\ny=1\n");
    EXPECT_FALSE(cornered.Changed({{"B/z", "1"}}));
    EXPECT_EQ(cornered.Changed({{"z", "1"}}), "; mine\nz=1\nNote=\"x\n[B]\ny=1\n");
    EXPECT_EQ(cornered.LastLineThatRunsOn()->number, 2U);
}

// Each new line ends with the line break of the line before it, or the file's first where none is before it, and a new
// section comes after one blank line at most. After a last line that a "\\" runs on, one more line break of the kind
// that it took ends it; after a "\\" at the very end, two.
TEST(IniText, EndsANewLineAsTheLinesBeforeItEnd)
{
    struct Case {
        QByteArray text;
        QString path; // of the new value, A/new in the existing section or B/new in a new one
        QByteArray added;
    };
    std::vector<Case> cases;
    for (const QByteArray lineBreak : {"\n", "\r\n", "\r"}) {
        const QByteArray& n = lineBreak;
        const QByteArray runsOn = "[A]" + n + "x=1" + n + "Dir=C:\\" + n;
        const QByteArray atTheEnd = "[A]" + n + "x=1" + n + "Dir=C:\\";
        const QByteArray unbroken = "[A]" + n + "x=1";
        cases.insert(cases.end(), {
                                      {runsOn, "A/new", n + "new=1" + n},
                                      {runsOn, "B/new", n + "[B]" + n + "new=1" + n},
                                      {atTheEnd, "A/new", n + n + "new=1" + n},
                                      {atTheEnd, "B/new", n + n + "[B]" + n + "new=1" + n},
                                      {unbroken, "A/new", n + "new=1" + n},
                                      {unbroken, "B/new", n + n + "[B]" + n + "new=1" + n},
                                      {unbroken + n + n, "B/new", "[B]" + n + "new=1" + n},
                                  });
    }
    // Where the file mixes them, the line before counts.
    cases.insert(cases.end(), {
                                  {"[A]\r\nx=1\nDir=C:\\\r\n", "A/new", "\r\nnew=1\r\n"},
                                  {"[A]\r\r\nDir=C:\\\n", "A/new", "\nnew=1\n"},
                                  {"[A]\rDir=C:\\\n", "B/new", "\n[B]\nnew=1\n"},
                                  {"[A]\nx=1\r\nDir=C:\\", "B/new", "\r\n\r\n[B]\r\nnew=1\r\n"},
                                  {"\n", "B/new", "[B]\nnew=1\n"},
                              });
    for (const auto& [text, path, added] : cases) {
        SCOPED_TRACE(text.toStdString() + " / " + path.toStdString());
        const auto changed = IniText(text).Changed({{path, "1"}});
        EXPECT_EQ(changed, text + added);
        ASSERT_TRUE(changed);
        EXPECT_EQ(QtReads(*changed, path), "1");
        for (const char* kept : {"A/x", "A/Dir"})
            EXPECT_EQ(QtReads(*changed, kept), QtReads(text, kept)) << kept;
    }
    // Values at the end of the last section and a new section after them end its last line once.
    const std::pair<QByteArray, QByteArray> both[] = {
        {"[A]\nx=1", "\nnew=1\n\n[B]\nnew=2\n"},
        {"[A]\nDir=C:\\", "\n\nnew=1\n\n[B]\nnew=2\n"},
        {"[A]\r\nDir=C:\\\r\n", "\r\nnew=1\r\n\r\n[B]\r\nnew=2\r\n"},
    };
    for (const auto& [text, added] : both)
        EXPECT_EQ(IniText(text).Changed({{"A/new", "1"}, {"B/new", "2"}}), text + added) << text.toStdString();
    // A section that goes before the one that a quotation left open takes in, as at the top of the file.
    for (const QByteArray start : {"", "\xEF\xBB\xBF"}) {
        const QByteArray open = "[A]\r\nNote=\"abc\r\n[B]\r\nx=1\r\n";
        EXPECT_EQ(IniText(start + open).Changed({{"B/new", "1"}}), start + "[B]\r\nnew=1\r\n\r\n" + open);
    }
}

} // namespace
