// A viewer test whose file dialogs and drops are answered by the Linux layer's
// test seams, reset around each test, with a folder for its fixture files.
#pragma once

#include "tests/viewer/ViewerHarness.h"

#include <platform_seams.h>

#include <string>

#include "tests/viewer/Fixtures.h"

class SeamViewerTest : public ViewerTest {
protected:
    fixtures::TempDir files;

    void SetUp() override { platform_seams::ResetSeams(); }
    void TearDown() override
    {
        ViewerTest::TearDown();
        platform_seams::ResetSeams();
    }

    // Sends a command whose file dialog answers with path.
    void Choose(WORD command, const std::string& path)
    {
        platform_seams::ChooseInNextFileDialog(path);
        Command(command);
    }
};
