#pragma once

// The product's fixed texts.

inline constexpr char kProductName[] = "QM-Brindle";
inline constexpr char kProgramVersion[] = "0.8";
// The main window's caption and the application title for an untitled playlist.
inline constexpr char kProgramCaption[] = "QM-Brindle v. 0.8";
