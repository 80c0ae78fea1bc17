#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace lexmoor::app::design {
class BrandButton;
}

namespace lexmoor::app::screens {

// The pieces the online and local boards and the followed writers share.

// A board's rank: plain digits, 28 px wide and trailing, in the accent colour for ranks 1 to 3
// and the secondary colour from 4.
QLabel* rankLabel(std::int64_t rank, QWidget* parent);

// The round initials badge: white bold caption-size initials on the brand gradient in a 30 px
// circle. Empty initials leave the circle empty.
class InitialsBadge final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSize = 30;

    explicit InitialsBadge(const QString& initials, QWidget* parent = nullptr);
    const QString& initials() const { return initials_; }

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString initials_;
};

// A capsule badge: "YOU" (bold, accent text on the accent at 15 %) or "SAMPLE" (regular, the
// row's text colour on the secondary colour at 15 %).
class CapsuleBadge final : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { you, sample };

    explicit CapsuleBadge(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind kind_;
};

// The local follow button: "Following" with a check on glass while followed, else the
// prominent "Follow" with a plus. Caption-size label. Every row has one: a screen reader hears
// the word shown and the writer ("Follow Ann", "Following Ann", described as a press that
// unfollows).
design::BrandButton* followButton(bool following, const QString& writer, QWidget* parent);

}  // namespace lexmoor::app::screens
