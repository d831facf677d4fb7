// Copies and moves that lose nothing, wherever they fail or are killed.
#pragma once

#include "platform/files/StagedFile.h"
#include "platform/files/Tree.h"

namespace platform {

// `target` is a host path. Both refuse a target within the source, and to replace what holds the source.
bool CopyTree(const Tree& source, const std::string& target, IfExists ifExists, const Progress& progress);
bool MoveTree(const Tree& source, const std::string& target, IfExists ifExists, const Progress& progress);

} // namespace platform
