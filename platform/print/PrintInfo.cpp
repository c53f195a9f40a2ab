/*
 * Defines the print job's constructor and destructor, both defaulted out of line.
 */
#include "PrintInfo.h"

#include <QPrinter>

CPrintInfo::CPrintInfo() = default;

CPrintInfo::~CPrintInfo() = default;
