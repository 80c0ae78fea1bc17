#include "screens/work/ProjectEditorModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <exception>
#include <string>

#include "services/ProjectService.h"

namespace lexmoor::app::screens {

namespace {

bool isBlank(QChar character) {
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

std::string errorText(const std::exception& error) {
    return error.what();
}

}  // namespace

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    while (end > start && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

text::TypedCount readWordCount(const QString& text) {
    return text::readTypedCount(text.toStdString(), QLocale().groupSeparator().toStdString());
}

std::optional<std::int64_t> parseWordCount(const QString& text) {
    return readWordCount(text).count();
}

ProjectEditorModel::ProjectEditorModel(AppState& state, std::optional<Project> project,
                                       QObject* parent)
    : QObject(parent),
      state_(&state),
      project_(std::move(project)),
      deadline_(state.container().dateProvider()->now()) {}

void ProjectEditorModel::load() {
    if (!project_) {
        return;
    }
    const Project& project = *project_;
    title = QString::fromStdString(project.title);
    type = project.type;
    status = project.status;
    description = QString::fromStdString(project.description.value_or(std::string()));
    target = project.targetWordCount ? QString::number(*project.targetWordCount) : QString();
    startingWords = QString::number(project.startingWordCount);
    if (project.deadline) {
        hasDeadline = true;
        deadline_ = *project.deadline;
    }
}

bool ProjectEditorModel::targetReads() const {
    return readWordCount(target).countOrNothing();
}

bool ProjectEditorModel::startingWordsRead() const {
    return readWordCount(startingWords).countOrNothing();
}

QDate ProjectEditorModel::deadlineDay() const {
    return QDateTime::fromMSecsSinceEpoch(
               static_cast<qint64>(std::floor(deadline_.secondsSince1970() * 1000)))
        .date();
}

void ProjectEditorModel::setDeadlineDay(const QDate& day) {
    const QDateTime old = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::floor(deadline_.secondsSince1970() * 1000)));
    if (!day.isValid() || day == old.date()) {
        return;
    }
    const QDateTime moved(day, old.time());
    // Moved by whole milliseconds, so the stored fraction of the second stays.
    deadline_ = deadline_ +
                static_cast<double>(moved.toMSecsSinceEpoch() - old.toMSecsSinceEpoch()) / 1000.0;
}

Project ProjectEditorModel::edited(Project project) const {
    project.title = title.toStdString();
    project.type = type;
    project.status = status;
    project.description =
        description.isEmpty() ? std::nullopt : std::optional(description.toStdString());
    project.targetWordCount = parseWordCount(target);
    project.startingWordCount = parseWordCount(startingWords).value_or(0);
    project.deadline = hasDeadline ? std::optional(deadline_) : std::nullopt;
    return project;
}

bool ProjectEditorModel::save() {
    if (state_.isNull() || !canSave() || !targetReads() || !startingWordsRead()) {
        return false;
    }
    AppState& state = *state_;
    ProjectService& projects = *state.container().projects();
    try {
        if (project_) {
            // update() never writes the current word count, so a count the engine stored
            // while the sheet was open stays.
            projects.update(edited(*project_));
        } else {
            Project created = projects.createProject(
                title.toStdString(), type,
                description.isEmpty() ? std::nullopt : std::optional(description.toStdString()),
                parseWordCount(target), parseWordCount(startingWords).value_or(0),
                hasDeadline ? std::optional(deadline_) : std::nullopt, true);
            // From here on a retry edits this project: a second save never creates another.
            project_ = created;
            if (!state.settings().currentProjectID) {
                state.setCurrentProject(created.id);
            }
            // A new project starts in planning; a status picked before the first save is
            // stored right after the create.
            if (status != created.status) {
                projects.update(edited(created));
            }
        }
    } catch (const std::exception& error) {
        state.setAlertMessage(errorText(error));
        return false;
    }
    state.refresh();
    return true;
}

}  // namespace lexmoor::app::screens
