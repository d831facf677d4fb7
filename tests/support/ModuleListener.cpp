// Every test starts on the default screen, with the gallery's resources in g_hInstance.
#include "media/common/CommonUtils.h"
#include "platform/Resources.h"
#include "platform/graphics/Surfaces.h"
#include "tests/support/UiThread.h"

#include <gtest/gtest.h>

namespace {

class ModuleListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override
    {
        OnUi([this] {
            platform::SetScreenMode({});
            InitModule(&m_module);
        });
    }

    Module m_module;
};

const bool g_registered = (testing::UnitTest::GetInstance()->listeners().Append(new ModuleListener), true);

} // namespace
