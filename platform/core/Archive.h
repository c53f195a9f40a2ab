#pragma once

class QIODevice;

// A document's stream to or from its file.
class CArchive {
public:
    enum Mode { load, store };

    CArchive(QIODevice* file, Mode mode) : m_file(file), m_mode(mode) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QIODevice* GetFile() const { return m_file; }

private:
    QIODevice* m_file;
    Mode m_mode;
};
