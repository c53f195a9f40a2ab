#include "PrintInfo.h"

#include <QPrinter>

CPrintInfo::CPrintInfo() : m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

CPrintInfo::~CPrintInfo() = default;
