#include "settings/config_file.h"
#include "ui/stacking_splitter.h"
#include "texts/translations.h"
#include "window_fixture.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class WindowFitsTest : public test::WindowTest {
protected:
    void SetUp() override { SKIP_WITHOUT_FONTS(); }

    // The window in `lang` over the game data, every tab filled as a user fills it.
    void start_filled(std::string_view lang) {
        settings::save_config(config, settings::Json{{"language", std::string(lang)},
                                                     {"source_folder", (fs::path(TEST_DATA_DIR) / "fixtures" / "dw2").string()}});
        start();
        window->show();
        click("tab_planets", "override_load");
        click("tab_stars", "preview_refresh");
        click("tab_planets", "preview_refresh");
        click("tab_moons", "preview_refresh");
        click("tab_visual", "visual_load");
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    }

    // The scroll areas of the front tab, and the tab's own, whose content is wider than their view, by name:
    // a frame whose content needs more width, a table whose columns run past its edge.
    std::vector<std::string> sideways(QWidget* tab) {
        // A new content's width reaches the splitters in a few rounds of layout.
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
        std::vector<std::string> out;
        // The page's own frame too: a page wider than the window is cut at its right edge.
        QList<QAbstractScrollArea*> areas = tab->findChildren<QAbstractScrollArea*>();
        if (auto* page = qobject_cast<QAbstractScrollArea*>(tab)) areas.prepend(page);
        for (QAbstractScrollArea* area : areas) {
            if (!area->isVisible()) continue;
            auto* frame = qobject_cast<QScrollArea*>(area);
            const bool wider = frame ? frame->widget()->minimumSizeHint().width() > frame->viewport()->width()
                                     : area->horizontalScrollBar()->maximum() > 0;
            if (wider) out.push_back((frame ? frame->widget() : area)->objectName().toStdString());
        }
        return out;
    }

    // The innermost visible widgets that ask for more than `width`, to say who is at fault.
    static std::string too_wide(QWidget* top, int width) {
        std::string out;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (w->isHidden() || w->minimumSizeHint().width() <= width) continue;
            const auto kids = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            if (std::any_of(kids.begin(), kids.end(), [&](QWidget* k) { return !k->isHidden() && k->minimumSizeHint().width() > width; }))
                continue;
            out += std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "' " +
                   std::to_string(w->minimumSizeHint().width()) + "; ";
        }
        return out;
    }

    QWidget* front(const char* tab_name) {
        QWidget* tab = find<QWidget>(tab_name);
        find<QTabWidget>("notebook")->setCurrentWidget(tab);
        return tab;
    }
};

// At the start size every tab shows its columns whole, in every language: nothing
// scrolls sideways and nothing makes the window wider than it starts.
TEST_F(WindowFitsTest, every_tab_fits_the_start_size_in_every_language) {
    for (std::string_view lang : texts::LANGUAGE_CODES) {
        SCOPED_TRACE(std::string(lang));
        dialogs.shown.clear();
        start_filled(lang);
        for (const char* tab_name : {"tab_overview", "tab_stars", "tab_planets", "tab_moons", "tab_visual"}) {
            SCOPED_TRACE(tab_name);
            QWidget* tab = front(tab_name);
            EXPECT_EQ(sideways(tab), std::vector<std::string>{});
            EXPECT_EQ(window->size(), QSize(760, 780));
            EXPECT_LE(window->minimumSizeHint().width(), 760) << too_wide(window.get(), 760);
        }
        // A moon's resources have one column more.
        auto* types = in_tab<QComboBox>("tab_visual", "visual_type");
        types->setCurrentIndex(types->count() - 1);
        emit types->activated(types->count() - 1);
        EXPECT_EQ(sideways(front("tab_visual")), std::vector<std::string>{});
        EXPECT_EQ(window->size(), QSize(760, 780));
        EXPECT_LE(window->minimumSizeHint().width(), 760) << too_wide(window.get(), 760);
    }
}

// The visual tab's columns stand side by side where the width holds both, else one
// above the other: a narrow window never cuts the right-hand one.
TEST(StackingSplitterTest, panes_go_one_above_the_other_where_the_width_does_not_hold_them) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* split = new ui::StackingSplitter;
    layout->addWidget(split);
    for (int i = 0; i < 2; ++i) {
        auto* pane = new QWidget;
        pane->setMinimumSize(300, 100);
        split->addWidget(pane);
    }
    EXPECT_EQ(split->minimumSizeHint().width(), 300) << "it asks only for its widest pane";
    page.resize(720, 400);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    page.resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(split->orientation(), Qt::Vertical);
    page.resize(720, 400);
    QApplication::processEvents();
    EXPECT_EQ(split->orientation(), Qt::Horizontal);
    // A pane that needs more (a moon's resources have one column more) goes below.
    split->widget(1)->setMinimumWidth(450);
    QApplication::processEvents();
    EXPECT_EQ(split->orientation(), Qt::Vertical);
    EXPECT_GE(split->widget(1)->width(), 450);
}

// The window comes back at the size, splitter positions and tab it was left with.
TEST_F(WindowFitsTest, size_splitters_and_front_tab_come_back_at_the_next_start) {
    start();
    window->show();
    window->resize(1000, 850);
    find<QTabWidget>("notebook")->setCurrentWidget(find<QWidget>("tab_planets"));
    auto* split = find<QSplitter>("planets_splitter");
    QApplication::processEvents();
    split->setSizes({100, 400});
    emit split->splitterMoved(100, 1);
    const QList<int> sizes = split->sizes();

    start();  // the old window's App stores its geometry as it goes
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1000, 850));
    EXPECT_EQ(find<QTabWidget>("notebook")->currentWidget()->objectName().toStdString(), "tab_planets");
    EXPECT_EQ(find<QSplitter>("planets_splitter")->sizes(), sizes);
}

}  // namespace
