#include "design/PlainText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace lexmoor::app::design::PlainText {

namespace {

bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}  // namespace

QString trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin).toString();
}

QString forButton(const QString& text) {
    QString doubled = text;
    doubled.replace(u'&', QStringLiteral("&&"));
    return doubled;
}

QString escaped(const QString& text) {
    // The paragraph tag makes the result rich text on every guess, so the escapes are read back
    // as the characters they stand for; pre-wrap keeps runs of spaces and the line breaks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void setText(QLabel& label, const QString& text) {
    label.setTextFormat(Qt::PlainText);
    // A label tied to a control (its buddy) reads "&" as the mark of a mnemonic, even in plain
    // text: doubled, it shows as itself.
    label.setText(label.buddy() != nullptr ? forButton(text) : text);
}

void setText(QAbstractButton& button, const QString& text) {
    button.setText(forButton(text));
}

void setToolTip(QWidget& widget, const QString& text) {
    widget.setToolTip(text.isEmpty() ? QString() : escaped(text));
    // A screen reader takes a tool tip for the description as it stands, markup and all: it
    // hears the words instead, unless the control was described otherwise.
    static constexpr char kToolTipWords[] = "quorvanePlainToolTip";
    const QString description = widget.accessibleDescription();
    if (description.isEmpty() || description == widget.property(kToolTipWords).toString()) {
        widget.setAccessibleDescription(text);
        widget.setProperty(kToolTipWords, text);
    }
}

void setMessage(QMessageBox& box, const QString& text, const QString& informativeText) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(informativeText);
    // The informative label takes its format from nothing we can set through the box: reach it
    // by the name Qt gives it.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setText(informativeText);
    }
}

}  // namespace lexmoor::app::design::PlainText
