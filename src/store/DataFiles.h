#pragma once
// Whole data files: another file's records read in, a database saved as a copy, and one field
// of one record written for a grid.
//
// A file named by the user is read through a handle of its own that can neither create nor
// write it: a regular file only, opened read-only and never as a URI; a file that would need a
// journal rolled back or a write-ahead log read (a hot journal, WAL mode) is refused unread. Its
// records are streamed in record order, field by position, every value as its text (a value
// that is not a text fails the read); nothing is loaded whole into memory.
//
// Every change of a database here is one transaction: all or nothing. lastError() says why
// one failed.

#include <QString>

namespace tabulon::store {

// True when both paths name the same existing file (device and inode), whatever path or link
// names it.
bool sameFile(const QString& a, const QString& b);

// The number of records of the file at `path`, read as above; -1 when it cannot be read as a
// database of records.
int recordCountOfFile(const QString& path);

// Replaces every record of the database `target` (a name as for openDatabase; the file must
// exist) by the records of the file at `source` from record `firstRecord` on. False, and
// `target` as it was, on any failure, also when both name the same file. Every database open
// on `target` is left without a current record.
bool replaceRecordsFrom(const QString& target, const QString& source, int firstRecord = 1);
// Appends the records of the file at `source` behind the records of `target`; as above, the
// current records left as they were.
bool appendRecordsFrom(const QString& target, const QString& source);

// Writes the database `name` as a byte-for-byte copy to `targetPath`: a temporary file beside
// the target, flushed, then renamed over it, so an existing target is either replaced whole or
// left as it was; the temporaries that earlier saves to that target left when they were killed
// are removed first. Refused (false, nothing written) when the target is one of the program's
// own files or a read-only file.
bool saveCopy(const QString& name, const QString& targetPath);
// `path` is one of the program's own files (programFilePaths()), by name in the working folder
// or as the same file by any path or link.
bool isProgramFile(const QString& path);
// `path` names an existing file that is not to be written: no write permission for anyone, or
// none for this process.
bool isReadOnlyFile(const QString& path);

// Writes `text` into field `position` (1-based) of record `record` of the database `name`, at
// once; the current database and the current record of every database stay as they were.
bool writeFieldOf(const QString& name, int record, int position, const QString& text);

} // namespace tabulon::store
