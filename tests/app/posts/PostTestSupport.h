#pragma once

#include <QApplication>
#include <QLabel>
#include <string>

#include "app/support/StandInFixture.h"
#include "community/Post.h"

namespace lexmoor::testing {

// A post as a host would hold it.
inline Post hostPost(std::string id, std::string title, std::optional<std::string> html,
                     const StandInFixture::Writer& author) {
    Post post;
    post.id = std::move(id);
    post.title = std::move(title);
    post.author.username = author.username;
    post.author.displayName = author.displayName;
    post.html = std::move(html);
    return post;
}

// The text of the first visible label under `root` with the object name, or "(none)".
inline QString labelText(const QWidget& root, const char* name) {
    for (const QLabel* label : root.findChildren<QLabel*>(QString::fromLatin1(name))) {
        if (label->isVisibleTo(&root)) {
            return label->text();
        }
    }
    return QStringLiteral("(none)");
}

}  // namespace lexmoor::testing
