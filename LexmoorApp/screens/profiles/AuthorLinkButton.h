#pragma once

#include <QAbstractButton>

#include "community/AuthorLink.h"

namespace lexmoor::app::screens {

// One link of an author page: the kind's symbol and the label, or the address while the
// pointer is over it, on one line elided in the middle. The address is always the tool tip;
// the pointing hand marks it as a link. A click emits clicked(); the page opens the link.
class AuthorLinkButton final : public QAbstractButton {
    Q_OBJECT

  public:
    explicit AuthorLinkButton(AuthorLink link, QWidget* parent = nullptr);

    const AuthorLink& link() const { return link_; }
    bool isHovering() const { return hovering_; }
    // The text drawn now, before eliding.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    static constexpr int kSymbolWidth = 16;
    static constexpr int kSpacing = 6;

    AuthorLink link_;
    bool hovering_ = false;
};

}  // namespace lexmoor::app::screens
