#pragma once
// Announces a change to the data file that another window may have to show. Windows emit;
// the top layer decides who listens.

#include <QObject>

namespace tabulon::shell {

enum class DataFileChange {
    SettingsStored, // the settings row was written, first time or as a modification
    RecordsReadIn,  // the data file was replaced by the records of another file
    RecordsMerged,  // another file's questionnaires were appended
    RecordsEdited,  // records were corrected, inserted or deleted one by one
    RecordsRemoved, // every record was removed
};

class DataFileEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void announce(DataFileChange change) { emit changed(change); }

signals:
    void changed(tabulon::shell::DataFileChange change);
};

// The one announcer of the run.
DataFileEvents& dataFileEvents();

} // namespace tabulon::shell
