#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeFilePicker.h"
#include "fakes/FakeFileRevealing.h"
#include "fakes/FakeKeysymSource.h"
#include "screens/settings/ApplicationPicker.h"
#include "screens/settings/SettingsView.h"
#include "shell/AppState.h"

namespace lexmoor::testing {

// A settings page over a state, with a recording file revealer, a fake keyboard map and
// answered file dialogs.
struct SettingsPage {
    explicit SettingsPage(app::AppState& state)
        : view(state, app::settings::SettingsView::Dependencies{revealer, keysyms, picker}) {}

    template <class Widget>
    Widget& child(const QString& name) {
        auto* found = view.findChild<Widget*>(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no control named " << name.toStdString();
            throw std::runtime_error("missing control");
        }
        return *found;
    }

    // Whether a label shows exactly this text.
    bool showsText(const QString& text) const {
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text() == text) {
                return true;
            }
        }
        return false;
    }

    // Chooses an application in the "Add Application" sheet open over the page, as a writer
    // does: with `entry`, that desktop entry file through "Other…"; else `search` typed into
    // the search field and the match it leaves picked added.
    void choose(app::settings::ApplicationPicker& sheet, const QString& search,
                const std::optional<std::filesystem::path>& entry) {
        if (entry) {
            picker->fileAnswers = {*entry};
            sheet.findChild<QAbstractButton*>(QStringLiteral("otherApplication"))->click();
        } else {
            QTest::keyClicks(sheet.findChild<QLineEdit*>(QStringLiteral("applicationSearch")),
                             search);
            sheet.findChild<QAbstractButton*>(QStringLiteral("addPickedApplication"))->click();
        }
    }

    std::shared_ptr<fakes::FakeFileRevealing> revealer =
        std::make_shared<fakes::FakeFileRevealing>();
    std::shared_ptr<fakes::FakeKeysymSource> keysyms = std::make_shared<fakes::FakeKeysymSource>();
    std::shared_ptr<fakes::FakeFilePicker> picker = std::make_shared<fakes::FakeFilePicker>();
    app::settings::SettingsView view;
};

// The state's published changes in the order they came.
struct PublicationLog {
    explicit PublicationLog(app::AppState& state) {
        QObject::connect(&state, &app::AppState::settingsChanged, &context,
                         [this] { entries.push_back("settings"); });
        QObject::connect(&state, &app::AppState::permissionStatusesChanged, &context,
                         [this] { entries.push_back("permissions"); });
        QObject::connect(&state, &app::AppState::dataVersionChanged, &context,
                         [this] { entries.push_back("data"); });
    }
    QObject context;
    std::vector<std::string> entries;
};

// The "Add Application" picker open over `root`, or null; closed ones wait for their deletion.
inline app::settings::ApplicationPicker* openPicker(const QWidget& root) {
    for (auto* picker : root.findChildren<app::settings::ApplicationPicker*>()) {
        if (picker->isVisible()) {
            return picker;
        }
    }
    return nullptr;
}

}  // namespace lexmoor::testing
