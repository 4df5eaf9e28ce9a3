// The render job's pictures, drawn off-screen from box models.
#include <gtest/gtest.h>

#include "render/RenderJob.h"
#include "tests/viewer/Fixtures.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    fixtures::TempDir files;
    const fixtures::Box column = {{-0.25f, -0.7f, -0.25f}, {0.25f, 0.8f, 0.25f}};

    std::string Column(const std::string& name = "column.md2")
    {
        return files.Write(name, formats::WriteMd2(fixtures::BoxModel(column, {"pose1", "pose2"})));
    }
};

TEST_F(RenderTest, StillShowsTheModelOnTheFloor)
{
    RenderRequest request;
    request.model = Column();
    RenderJob job(request);
    std::string error;
    ASSERT_TRUE(job.Prepare(error)) << error;
    Picture picture;
    ASSERT_TRUE(job.DrawStill(picture, error)) << error;
    EXPECT_EQ(defaultPictureWidth, picture.width);
    EXPECT_EQ(defaultPictureHeight, picture.height);
    const unsigned char* middle = picture.At(picture.width / 2, picture.height / 2);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 200) << "the lit white column";
}

} // namespace
