#pragma once

// The templates of the Edit Data dialog (106) and the Change Data dialog (108).

#include "framework/Resources.h"

const DialogTemplate &EditDataTemplate();
const DialogTemplate &ChangeDataTemplate();
