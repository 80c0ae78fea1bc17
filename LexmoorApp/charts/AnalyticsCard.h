#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "design/Glass.h"

class QHBoxLayout;
class QVBoxLayout;

namespace lexmoor::app::charts {

// The frame of every analytics chart: a glass card with a header (title, optional subtitle,
// optional accessory at the trailing end), below it the chart content or a one-line empty
// message. For accessibility the card is named by its summary (its title when the summary is
// absent or empty): the summary speaks for the drawing, which is no element of its own. A card
// without an accessory is that one element; a card with one is a group of that name holding the
// accessory alone, so that the accessory is heard within the card.
class AnalyticsCard : public design::GlassSurface {
    Q_OBJECT

  public:
    struct Fields {
        QString title;
        std::optional<QString> subtitle;
        bool isEmpty = true;
        QString emptyMessage;
        std::optional<QString> accessibilitySummary;
        // A control of the placing screen (a picker); the card shows it but never deletes it
        // on a refill, handing a replaced one back to its own parent, hidden.
        QPointer<QWidget> accessory;
        // Builds the content; called only while the card is not empty.
        std::function<QWidget*()> content;
    };

    explicit AnalyticsCard(QWidget* parent = nullptr);

    // Rebuilds the header and the body from the fields.
    void setFields(Fields fields);
    const Fields& fields() const { return fields_; }

    // What assistive technology reads: the summary when there is a non-empty one, else the title.
    QString accessibleLabel() const;
    // The content the factory built, or null while the card is empty.
    QWidget* content() const { return content_; }
    // The empty message's label, or null while there is content.
    QLabel* emptyLabel() const { return emptyLabel_; }

  private:
    Fields fields_;
    QVBoxLayout* layout_ = nullptr;
    QHBoxLayout* headerRow_ = nullptr;
    QPointer<QWidget> header_;
    QPointer<QWidget> content_;
    QPointer<QLabel> emptyLabel_;
};

}  // namespace lexmoor::app::charts
