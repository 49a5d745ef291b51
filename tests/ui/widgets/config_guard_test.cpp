// Two windows, or a window and an editor, on one configuration file: nobody's saved
// work is overwritten without a question.
#include "settings/config_file.h"
#include "settings/json_writer.h"
#include "tests/engine/test_support.h"
#include "texts/placeholder.h"
#include "texts/translations.h"
#include "ui/app.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;
using settings::Json;

namespace {

class ConfigGuardTest : public test::WindowTest {
protected:
    void SetUp() override { write_one_planet_source(); }

    // A second window on the same configuration, beside the fixture's.
    struct Second {
        test::FakeDialogs dialogs;
        std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
        std::unique_ptr<ui::App> app;
    };
    std::unique_ptr<Second> second(std::deque<int> choices) {
        auto s = std::make_unique<Second>();
        s->dialogs.choices = std::move(choices);
        s->app = std::make_unique<ui::App>(s->window.get(), s->dialogs, config);
        return s;
    }

    static void type(QMainWindow* w, const char* name, const std::string& text) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        e->clear();
        QTest::keyClicks(e, QString::fromStdString(text));
    }

    Json on_disk() { return settings::load_config(config).object; }
};

}  // namespace

TEST_F(ConfigGuardTest, a_second_window_opens_without_saving_or_stops) {
    start();
    window->show();

    // Stopping, or closing the question, starts no window.
    for (int answer : {1, -1}) {
        auto b = second({answer});
        ASSERT_EQ(b->dialogs.shown.size(), 1u);
        EXPECT_EQ(b->dialogs.shown[0].title, texts::t("de", "config_in_use_title"));
        EXPECT_NE(b->dialogs.shown[0].text.find(config.string()), std::string::npos);
        EXPECT_EQ(b->dialogs.choice_buttons[0],
                  (std::vector<std::string>{"Ohne Speichern öffnen", "Beenden"}));
        EXPECT_TRUE(b->app->stopped());
    }

    // Opened without saving: its title says so, and nothing it does reaches the file.
    auto b = second({0});
    ASSERT_FALSE(b->app->stopped());
    b->window->show();
    EXPECT_NE(b->window->windowTitle().toStdString().find(texts::t("de", "title_not_saving")), std::string::npos);
    type(window.get(), "factor_max_id", "200");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(on_disk()["factors"]["max_id"], "200");
    choose_language(b->window.get(), b->app->document().session().lang_var->get());
    type(b->window.get(), "factor_max_id", "100");
    b->dialogs.answers = {true};  // close, losing what was typed
    EXPECT_TRUE(b->window->close());
    EXPECT_EQ(b->dialogs.shown.back().text,
              texts::replace_placeholder(texts::t("de", "close_not_saving"), "{path}", config.string()));
    EXPECT_EQ(on_disk()["factors"]["max_id"], "200");

    // Once the first window is gone, a new one saves again.
    app.reset();
    auto c = second({});
    EXPECT_FALSE(c->app->stopped());
    EXPECT_TRUE(c->dialogs.shown.empty());
}

TEST_F(ConfigGuardTest, a_file_changed_on_disk_is_never_overwritten_without_a_question) {
    start();
    window->show();
    type(window.get(), "factor_max_id", "200");
    auto_save();
    ASSERT_EQ(on_disk()["factors"]["max_id"], "200");

    // Someone else writes the file; a window with no change of its own leaves it alone.
    Json theirs = on_disk();
    theirs["factors"]["max_id"] = "150";
    settings::write_json_file(config, theirs);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(on_disk()["factors"]["max_id"], "150");

    struct Case {
        int answer;
        std::string want_on_disk, want_in_field;
        bool closes;
    };
    const Case CASES[] = {
        {0, "120", "120", true},   // keep mine
        {1, "150", "150", true},   // take the file's
        {-1, "150", "120", false}, // the question closed: nothing written, the window stays
    };
    Json before = theirs;
    before["factors"]["max_id"] = "100";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.answer);
        settings::write_json_file(config, before);
        start();
        window->show();
        type(window.get(), "factor_max_id", "120");
        settings::write_json_file(config, theirs);  // rewritten after this window read it
        dialogs.shown.clear();
        dialogs.choices = {c.answer};
        EXPECT_EQ(window->close(), c.closes);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, texts::t("de", "config_changed_title"));
        EXPECT_EQ(on_disk()["factors"]["max_id"], c.want_on_disk);
        EXPECT_EQ((*app->document().session().fields.find("max_id"))->get(), c.want_in_field);
    }
    // Taking the file's values is one step: Ctrl+Z brings this window's back.
    settings::write_json_file(config, before);
    start();
    window->show();
    type(window.get(), "factor_max_id", "120");
    settings::write_json_file(config, theirs);
    dialogs.choices = {1};
    choose_language(app->document().session().lang_var->get());
    EXPECT_EQ((*app->document().session().fields.find("max_id"))->get(), "150");
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ((*app->document().session().fields.find("max_id"))->get(), "120");
}

TEST_F(ConfigGuardTest, a_profile_load_keeps_the_stored_visual_and_resource_overrides) {
    const Json visual = Json::parse(R"({"3": {"CloudDensity": 0.5}})");
    const Json resources = Json::parse(R"({"3": {"resources": {"7": 0.9}}})");
    settings::save_config(config, Json{{"visual_overrides", visual}, {"resource_overrides", resources}});
    start();
    window->show();
    const fs::path profile = tmp.path() / "mine.json";
    settings::write_json_file(profile, Json::parse(R"({"factors": {"max_id": "90"}})"));
    dialogs.paths.push_back(profile.string());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cfg_load")), Qt::LeftButton);
    EXPECT_NE(window->findChild<QPlainTextEdit*>(QStringLiteral("log_text"))->toPlainText().toStdString().find(
                  texts::t("de", "cfg_kept_visual")),
              std::string::npos);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(on_disk()["factors"]["max_id"], "90");
    EXPECT_EQ(on_disk()["visual_overrides"], visual);
    EXPECT_EQ(on_disk()["resource_overrides"], resources);
}
