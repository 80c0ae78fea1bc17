#pragma once

#include <QTextEdit>

// A view that shows service text through the toolkit's HTML import: the check must name it.
inline void showBody(QTextEdit& view, const QString& body) {
    view.setHtml(body);
}
