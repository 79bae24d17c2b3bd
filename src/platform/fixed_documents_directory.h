#pragma once

#include "platform/documents_directory.h"

// A documents folder chosen by a test (a temporary folder), or none at all.
class FixedDocumentsDirectory : public DocumentsDirectory {
public:
    explicit FixedDocumentsDirectory(std::optional<QString> path) : m_path(std::move(path)) {}
    std::optional<QString> path() const override { return m_path; }

private:
    std::optional<QString> m_path;
};
