#pragma once

// Results of the XML helpers over the toolkit's document.
constexpr int kXmlOk = 0;
constexpr int kXmlParseError = -3055;   // the module's code for an XML parsing error
constexpr int kXmlBufferNotLoaded = -1; // CXmlFile::LoadFromBuffer: loaded already, or unreadable

// The encoding every document of these helpers is read and written in.
constexpr const char* kXmlEncoding = "UTF-8";
