#pragma once

#include <QPointer>

#include "community/CommunityDuo.h"
#include "design/Glass.h"

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace lexmoor::app::screens {

class CommunityModel;

// The hub's accountability duos: the invitation field, the invitations other writers sent
// (Accept, Decline) and the active duos with their week's combined words (End). Draws
// AppState's `duos` and follows them; the hub shows it only while signed in and the model loads
// the list when it appears. The field's text is the model's `duoUsername`.
class DuoCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    explicit DuoCard(CommunityModel& model, QWidget* parent = nullptr);

    QLineEdit* usernameField() const { return field_; }
    QAbstractButton* inviteButton() const { return invite_; }

  private:
    void render();
    void followUsername();
    QWidget* invitation(const CommunityDuo& duo, QWidget* parent);
    QWidget* active(const CommunityDuo& duo, QWidget* parent);

    QPointer<CommunityModel> model_;
    QLineEdit* field_;
    QAbstractButton* invite_;
    QVBoxLayout* duos_;
};

}  // namespace lexmoor::app::screens
