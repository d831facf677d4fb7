#include "tests/support/UiThread.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_LOGGING_RULES", "default.warning=false"); // that this platform cannot raise or grab
    testing::InitGoogleTest(&argc, argv);
    const QApplication application(argc, argv);
    return ServeTests([] { return RUN_ALL_TESTS(); });
}
