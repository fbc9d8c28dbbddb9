#pragma once

// Results of the server-data document reader and writer.
constexpr int kSDMDocumentOk = 0;
constexpr int kSDMDocumentNoSet = 2;          // the reader or writer was made without a set
constexpr int kSDMDocumentParseError = -3055; // the module's code for an XML parsing error
constexpr int kSDMDocumentWriteFailed = 7151; // the server-data document cannot be written
