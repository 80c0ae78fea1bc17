#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "shell/AppState.h"

namespace lexmoor::app::views {

// The account page: one card for the account state (signed in with its details and Sign out,
// signed out with the sign-in flow, or the problem), the local-first card and the version
// line, in a column at most 820 px wide. Redrawn from the state; keeps nothing of its own.
class AccountView final : public QScrollArea {
    Q_OBJECT

  public:
    explicit AccountView(AppState& state, QWidget* parent = nullptr);

    // Each word's first letter in upper case, the others in lower case; by Unicode case
    // mapping, never the locale's rules.
    static QString capitalizedWords(const QString& text);

  private:
    void redraw();
    QWidget* signedInSection(const AccountUser& user);
    QWidget* signedOutSection();
    QWidget* errorSection(const std::string& message);
    QWidget* localFirstSection();
    void labeledRow(QVBoxLayout& card, const QString& label, const QString& value);

    QPointer<AppState> state_;
    QVBoxLayout* column_;
};

}  // namespace lexmoor::app::views
