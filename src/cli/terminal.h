#pragma once
// The one platform question vezcalc asks: is standard error a terminal (someone is watching)?
bool standardErrorIsTerminal();
