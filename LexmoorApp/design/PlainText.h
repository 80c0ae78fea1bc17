#pragma once

#include <QString>
#include <QStringView>

class QAbstractButton;
class QLabel;
class QMessageBox;
class QWidget;

namespace lexmoor::app::design {

// Texts that come from the service, a link or stored data (names, titles, messages, errors,
// update notes) are shown exactly as they stand. Qt guesses rich text from a leading tag, and
// rich text runs markup and loads `<img>` sources, local files included; every such text
// reaches a widget through these helpers.
namespace PlainText {

// The one trim of the interface: Unicode space separators and tabs at both ends; line breaks
// stay, as they belong to the text.
QString trimmed(QStringView text);

// "&" doubled, so a button shows the text and takes no mnemonic from it.
QString forButton(const QString& text);

// Escaped rich text that reads as the text itself, for places that take only rich or guessed
// text (tool tips); line breaks are kept.
QString escaped(const QString& text);

// A label tied to a control shows "&" as itself too: set its buddy first.
void setText(QLabel& label, const QString& text);
void setText(QAbstractButton& button, const QString& text);
void setToolTip(QWidget& widget, const QString& text);

// Both the main and the informative text of the box, plain.
void setMessage(QMessageBox& box, const QString& text, const QString& informativeText = {});

}  // namespace PlainText

}  // namespace lexmoor::app::design
