#pragma once

// A data-source kind only the test build knows, registered by one line as a
// new kind would be (ProbeSource.cpp), with a number above every one the
// program stores. Its files hold one table: a line of field names, then one
// line per record, the values separated by '|'.
constexpr int ProbeSourceKind = 200;

// A kind number no entry has, above every one that has: it stays unknown
// whatever kinds join later.
int UnknownSourceKind();
