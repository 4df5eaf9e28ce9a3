// A viewer test whose file dialogs and drops are answered by the Linux layer's
// test seams, reset around each test, with a folder for its fixture files.
#pragma once

#include "tests/viewer/ViewerHarness.h"

#include <platform_seams.h>

#include <string>
#include <vector>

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

    // Sends a command whose file dialog answers with a file that does not
    // load: the one warning box it shows is answered with OK, and its text
    // (every file it names, one a line) is returned.
    std::string ChooseRefused(WORD command, const std::string& path)
    {
        return AnswerRefusal([&] { Choose(command, path); });
    }

    // Runs action, which reports files that do not load, answering its box.
    template <typename Action>
    std::string AnswerRefusal(Action action)
    {
        const size_t before = platform_seams::AnsweredMessageBoxes().size();
        platform_seams::AnswerNextMessageBox(IDOK);
        action();
        const std::vector<platform_seams::MessageBoxRecord> boxes = platform_seams::AnsweredMessageBoxes();
        if (boxes.size() != before + 1) {
            ADD_FAILURE() << "no warning box";
            return "";
        }
        EXPECT_EQ("md2stage", boxes.back().caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), boxes.back().type);
        return boxes.back().text;
    }

    struct MeanColour {
        double red, green, blue;
    };

    // The colour around the middle of a box model's face at x = 0.2, drawn
    // unlit and without the floor, so that its skin shows as it is.
    MeanColour SkinAtTheMiddle()
    {
        app->lighting = 0;
        app->floorOn = 0;
        const Pixel middle = Project(0.2f, 0.0f, 0.0f);
        const Picture picture = RenderPicture();
        return {picture.MeanChannel(middle.x, middle.y, 2, 0), picture.MeanChannel(middle.x, middle.y, 2, 1),
                picture.MeanChannel(middle.x, middle.y, 2, 2)};
    }
};
