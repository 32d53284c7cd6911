#pragma once

#include "platform/RichEdit.h"

// The document's code-page tables for the rich-text editing control.
const platform::RichTextCodePages& DocumentRichTextCodePages();
