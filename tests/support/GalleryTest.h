// The real gallery, in this process, on a temporary device.
#pragma once

#include "tests/support/PhoneTest.h"

// Read the gallery's objects with OnUi. The end of a test closes the program, and fails when a window, a handle or a
// drawing object has leaked.
class GalleryTest : public PhoneTest {
public:
    GalleryTest();
    ~GalleryTest() override;

    // Starts the program, or makes a second start when it is running.
    void Start(std::u16string_view commandLine = {});
    // Start with a folder (the root is the empty path) or a file; `type` is the launch line's word for the tab.
    void Browse(std::u16string_view folder, std::u16string_view type = u"IMAGE");
    void OpenFile(std::u16string_view path, std::u16string_view type = u"IMAGE");
    // Browses a folder on the tab that shows every type.
    void BrowseAll(std::u16string_view folder);

    bool IsRunning() const;
    void Quit();

    // Gives the folder-change thread its next pass.
    static void WaitForChanges() { Wait(1000); }

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};
