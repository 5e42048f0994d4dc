#pragma once

// The font engine's handles, declared as its own headers declare them, so that headers of
// ours that hold one need not pull the whole font engine in.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef struct FT_StrokerRec_* FT_Stroker;
typedef struct FT_GlyphRec_* FT_Glyph;
