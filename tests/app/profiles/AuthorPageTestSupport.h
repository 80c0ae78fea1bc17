#pragma once

#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/StandInFixture.h"
#include "screens/profiles/AuthorPageModel.h"
#include "screens/profiles/AuthorPageView.h"
#include "service/Request.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

// An author page over the stand-in, shown off screen and loaded.
struct AuthorPageRig {
    explicit AuthorPageRig(StandInFixture& ground, const std::string& username, bool isOwn)
        : ground(ground) {
        qtTestApplication();
        page = std::make_unique<app::screens::AuthorPageView>(ground.state(), username, isOwn);
        showScreen(*page);
        settle();
    }

    // Calls end and their replies reach the page (its steps chain one call after another).
    void settle() {
        for (int round = 0; round < 8; ++round) {
            ground.settle();
            nextTurns();
        }
    }

    // The requests the stand-in received with this method and raw path.
    std::size_t requests(const std::string& method, const std::string& rawPath) const {
        const auto log = ground.standIn().requests();
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const service::Request& request) {
                // The log keeps requests as they arrived, before routing split their path.
                return request.method == method &&
                       request.target.substr(0, request.target.find('?')) == rawPath;
            }));
    }

    void type(QLineEdit* field, const QString& text) {
        // As a user replaces it: the editors hear textEdited.
        field->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else {
            // insert() is typing as far as the field is concerned, tabs and breaks included.
            field->insert(text);
        }
    }

    app::screens::AuthorPageModel& model() const { return page->model(); }

    StandInFixture& ground;
    std::unique_ptr<app::screens::AuthorPageView> page;
};

}  // namespace lexmoor::testing
