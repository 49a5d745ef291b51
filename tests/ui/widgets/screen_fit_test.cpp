#include "settings/config_file.h"
#include "ui/logic/window_fit.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// These run once per screen size: ctest starts them on a 1366 × 768 and on a 1280 × 720
// offscreen screen.
namespace {

class ScreenFitTest : public test::WindowTest {
protected:
    void SetUp() override { SKIP_WITHOUT_FONTS(); }

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void expect_inside_the_screen() {
        QApplication::processEvents();
        EXPECT_TRUE(available().contains(window->frameGeometry()))
            << "window " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on "
            << available().width() << "x" << available().height();
    }
};

// The first start gives the start width and as much of the start height as the
// screen holds under a title bar; the least the window can be fits 1280 × 720 with one.
TEST_F(ScreenFitTest, first_start_fits_the_screen_with_its_title_bar) {
    start();
    window->show();
    expect_inside_the_screen();
    const ui::FrameMargins frame = ui::ASSUMED_FRAME;
    EXPECT_EQ(window->size(), QSize(ui::START_WIDTH, std::min(ui::START_HEIGHT, available().height() - frame.top - frame.bottom)));
    EXPECT_LE(window->minimumSizeHint().height() + frame.top + frame.bottom, 720);
    EXPECT_LE(window->minimumSizeHint().width() + frame.left + frame.right, 1280);
}

// A size or place remembered on a larger screen, or on one since removed, comes back inside this one.
TEST_F(ScreenFitTest, a_remembered_geometry_beyond_the_screen_comes_back_inside_it) {
    for (const QRect stored : {QRect(40, 40, 1800, 1100), QRect(2500, 1400, 800, 600), QRect(-900, -500, 760, 780)}) {
        SCOPED_TRACE(stored.x());
        QSettings().clear();
        start();
        window->show();
        window->setGeometry(stored);
        QApplication::processEvents();
        start();  // the old window's App stores its geometry as it goes
        window->show();
        expect_inside_the_screen();
    }
}

// Picking a moon duplicate adds a column to its resources; the window keeps its width.
TEST_F(ScreenFitTest, a_moon_on_the_visual_tab_keeps_the_window_width) {
    settings::save_config(config, settings::Json{{"source_folder", (fs::path(TEST_DATA_DIR) / "fixtures" / "dw2").string()}});
    start();
    window->show();
    QApplication::processEvents();
    const int width = window->width();
    click("tab_planets", "override_load");
    click("tab_moons", "preview_refresh");
    click("tab_visual", "visual_load");
    auto* types = in_tab<QComboBox>("tab_visual", "visual_type");
    ASSERT_TRUE(types->itemText(types->count() - 1).endsWith(QStringLiteral("[Mond]")));
    types->setCurrentIndex(types->count() - 1);
    emit types->activated(types->count() - 1);
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    EXPECT_EQ(window->width(), width);
    expect_inside_the_screen();
}

}  // namespace
