/*
 * Sets up print requests; any command but ID_FILE_PRINT_DIRECT gives a non-direct one.
 */
#include "PrintRequest.h"

#include "AfxRes.h"

PrintRequest::PrintRequest(UINT nCommandID) : m_direct(nCommandID == ID_FILE_PRINT_DIRECT) {}

PrintRequest::PrintRequest(const PrintTarget& target) : m_direct(true), m_target(target) {}
