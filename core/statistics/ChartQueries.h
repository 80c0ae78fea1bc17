#pragma once

#include <string>

// The narrow statements behind the project figures, the hour patterns and the chart series:
// each reads only the columns its figure uses, and the sample reads go through the
// (document, time) and (project, time) indexes.
namespace lexmoor::chartqueries {

// Sessions with the columns the day and pace figures read, newest start first (equal
// starts by insertion, newest first). ?1 start, ?2 exclusive end.
const std::string& sessionsStartedIn();
// The same sessions with only the columns the hour and weekday figures read: start, end,
// active seconds, net words and active ranges.
const std::string& patternSessionsStartedIn();
// Those columns for every completed session, newest start first.
const std::string& completedPatternSessions();
// ?1 a JSON array of session ids, ?2 the end of an open session's window: the character
// counts of each session's own document inside [start, end], by session id then time (ties
// in insertion order), each with the session's stored document, start and end; one row with
// a NULL count for a session without samples.
const std::string& sessionCharacterCounts();
// The same with two columns more, equal on every row: the newest sample's row id and its id,
// read in the same snapshot.
const std::string& sessionCharacterCountsWithWatermark();
// ?1 a sample row id: the id of the row with that row id (NULL for none) on every row, then
// each sample beyond it with its row id, id, document and time; one row with NULL sample
// columns when there are none. Reads by row id only.
const std::string& samplesAfterRow();
// ?1 document id, ?2 window start, ?3 window end (both included): the character counts in
// time order.
const std::string& windowCharacterCounts();
// Every aggregate's date and net words in date order.
const std::string& aggregateNetWords();
// ?1 a JSON array of day keys: those days' net words.
const std::string& netWordsOfDays();
// Completed sessions' start and net words with their project's type (NULL without a stored
// project), oldest first.
const std::string& completedSessionsWithType();
// ?1 project id: the project's samples that name a document, in time order.
const std::string& projectDocumentSamples();
// ?1 project id: the project's documents' ids and names.
const std::string& projectDocumentNames();

}  // namespace lexmoor::chartqueries
