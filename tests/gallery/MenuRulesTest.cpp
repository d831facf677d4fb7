/*
 * Checks which menu commands are enabled for a given MenuState, without any window. The state is a
 * plain value, so a test sets the members that matter and leaves the others at their defaults.
 */
#include "shell/MenuRules.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Commands = std::set<UINT>;

// Returns the subset of the commands that the state enables. Comparing it with an expected set
// catches a command that is wrongly enabled as well as one that is wrongly disabled.
Commands Enabled(const Commands& commands, const MenuState& state)
{
    Commands enabled;
    for (const UINT command : commands) {
        if (IsCommandEnabled(command, state))
            enabled.insert(command);
    }
    return enabled;
}

const Commands kHandOn{IDM_SEND_MESSAGE,  IDM_SEND_BLUETOOTH, IDM_SET_TODAY_BACKGROUND,
                       IDM_SET_CALLER_ID, IDM_SET_RINGTONE,   IDM_ADD_TO_NOW_PLAYING};
const Commands kSend{IDM_SEND_MESSAGE, IDM_SEND_BLUETOOTH};
const Commands kForPictures{IDM_SEND_MESSAGE, IDM_SEND_BLUETOOTH, IDM_SET_TODAY_BACKGROUND, IDM_SET_CALLER_ID};
const Commands kForSounds{IDM_SEND_MESSAGE, IDM_SEND_BLUETOOTH, IDM_SET_RINGTONE, IDM_ADD_TO_NOW_PLAYING};

TEST(MenuRules, HandsAFileOnOnlyToWhatCanUseIt)
{
    // Without canSetAs a picture can still be sent, and a video can still be added to what is
    // playing. A failed thumbnail overrules canSetAs, so such a picture can be sent but not set as
    // anything.
    const std::pair<MenuState, Commands> cases[] = {
        {{}, {}},
        {{.current = MEDIA_TYPE_FOLDER}, {}},
        {{.current = MEDIA_TYPE_DOCUMENT}, kSend},
        {{.current = MEDIA_TYPE_IMAGE, .canSetAs = true}, kForPictures},
        {{.current = MEDIA_TYPE_IMAGE}, kSend},
        {{.current = MEDIA_TYPE_IMAGE, .canSetAs = true, .thumbnailFailed = true}, kSend},
        {{.current = MEDIA_TYPE_MUSIC, .canSetAs = true}, kForSounds},
        {{.current = MEDIA_TYPE_VIDEO, .canSetAs = true}, kForSounds},
        {{.current = MEDIA_TYPE_VIDEO}, {IDM_SEND_MESSAGE, IDM_SEND_BLUETOOTH, IDM_ADD_TO_NOW_PLAYING}},
    };
    for (const auto& [state, enabled] : cases)
        EXPECT_EQ(Enabled(kHandOn, state), enabled);
}

TEST(MenuRules, MarksRuleOutHandingOnInTheBrowserButNotInAView)
{
    EXPECT_EQ(Enabled(kHandOn, {.current = MEDIA_TYPE_MUSIC, .canSetAs = true, .hasSelection = true}), Commands{});
    MenuState state{.current = MEDIA_TYPE_IMAGE, .canSetAs = true, .hasSelection = true};
    EXPECT_EQ(Enabled(kHandOn, state), Commands{});
    // The marks belong to the browser's page. In a view the command is about the picture shown, so
    // the same state now allows what it ruled out before.
    state.inView = true;
    EXPECT_EQ(Enabled(kHandOn, state), kForPictures);
}

TEST(MenuRules, AFocusedFolderRulesOutTheSlideShowOnThePicturesTabOnly)
{
    // With typeTab at its default, the focus on a folder does no harm as long as there is a
    // picture to show.
    MenuState state{.current = MEDIA_TYPE_FOLDER, .hasShowableImage = true};
    EXPECT_TRUE(IsCommandEnabled(IDM_PLAY_SLIDESHOW, state));
    // Folders together with images make up the pictures tab, where the focused item decides; with
    // a picture focused the command is back.
    state.typeTab = MEDIA_TYPE_FOLDER | MEDIA_TYPE_IMAGE;
    EXPECT_FALSE(IsCommandEnabled(IDM_PLAY_SLIDESHOW, state));
    state.current = MEDIA_TYPE_IMAGE;
    EXPECT_TRUE(IsCommandEnabled(IDM_PLAY_SLIDESHOW, state));
    // Without a picture that can be shown there is no slide show, even with the focus on an image.
    state.hasShowableImage = false;
    EXPECT_FALSE(IsCommandEnabled(IDM_PLAY_SLIDESHOW, state));
}

} // namespace
