/*
 * Has WriteVideo make a video in a temporary folder that goes when the bytes have been read, and
 * spells out a short sound by hand.
 */
#include "tests/support/Videos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

std::string VideoBytes(const VideoRecipe& recipe)
{
    const QTemporaryDir folder;
    QFile file(folder.filePath("video"));
    EXPECT_TRUE(WriteVideo(file.filesystemFileName(), recipe) && file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// The `s` suffix keeps the zero bytes, at which a plain literal would end.
std::string SoundBytes()
{
    using namespace std::string_literals;
    // 8000 samples of one byte in a second, and 2048 of them.
    return "RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1F\0\0\x40\x1F\0\0\x01\0\x08\0data\0\x08\0\0"s +
           std::string(2048, '\x80');
}
