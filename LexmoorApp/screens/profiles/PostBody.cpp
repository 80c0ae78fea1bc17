#include "screens/profiles/PostBody.h"

namespace lexmoor::app::screens {

bool PostBodyRun::sameLook(const PostBodyRun& other) const {
    return family == other.family && size == other.size && bold == other.bold &&
           italic == other.italic && colour == other.colour && underline == other.underline &&
           strikethrough == other.strikethrough && baseline == other.baseline && link == other.link;
}

bool PostBodyParagraph::isEmpty() const {
    for (const auto& run : runs) {
        if (!run.text.isEmpty()) {
            return false;
        }
    }
    return true;
}

QString PostBodyParagraph::text() const {
    QString result;
    for (const auto& run : runs) {
        result += run.text;
    }
    return result;
}

void PostBodyParagraph::append(PostBodyRun run) {
    if (run.text.isEmpty()) {
        return;
    }
    if (!runs.empty() && runs.back().sameLook(run)) {
        runs.back().text += run.text;
        return;
    }
    runs.push_back(std::move(run));
}

}  // namespace lexmoor::app::screens
