// The text renderer with a real GL context (a hidden-away GLUT window on a private Xvfb):
// what the floating texts draw, counted through GL's feedback mode.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "harness.h"
#include "text.h"

namespace {

const char* const TEST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = new e2e::Xvfb(320, 240);
    if (!xvfb_->running()) return;
    setenv("DISPLAY", xvfb_->display_name().c_str(), 1);
    int argc = 1;
    char name[] = "text_gl_test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(320, 240);
    glutCreateWindow("text_gl_test");
    TextRenderer::instance()->init(TEST_FONT, 36);
  }
  void SetUp() override { ASSERT_TRUE(xvfb_->running()) << xvfb_->error(); }

  // Polygons that drawing the floating texts hands to the rasteriser.
  static int drawn_polygons() {
    std::vector<GLfloat> feedback(1 << 16);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    FloatingTextList::instance()->draw_all();
    const GLint values = glRenderMode(GL_RENDER);
    int polygons = 0;
    for (GLint i = 0; i < values;) {
      const auto token = static_cast<GLint>(feedback[static_cast<size_t>(i)]);
      if (token == GL_POLYGON_TOKEN) {
        ++polygons;
        i += 2 + 2 * static_cast<GLint>(feedback[static_cast<size_t>(i + 1)]);
      } else {
        ++i;  // no other token is expected here
      }
    }
    return polygons;
  }

  static int polygons_for(const char* text) {
    FloatingTextList* list = FloatingTextList::instance();
    list->items.clear();
    list->add(-8.0f, 0.0f, "%s", text);
    list->items[0].size = 1.0f;
    list->items[0].alpha = 1.0f;
    return drawn_polygons();
  }

  static e2e::Xvfb* xvfb_;
};

e2e::Xvfb* TextGl::xvfb_ = nullptr;

TEST_F(TextGl, FloatingTextsDrawTheirStoredTextLiterally) {
  const int four_glyphs = polygons_for("5000");
  ASSERT_GT(four_glyphs, 0);
  // Formatted again, "50%%" would become "50%": one glyph fewer.
  EXPECT_EQ(polygons_for("50%%"), four_glyphs);
  EXPECT_EQ(polygons_for("50%d"), four_glyphs);
}

}  // namespace
