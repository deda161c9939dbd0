#pragma once
// CXml: the program's tagged property store.
//
// A store is a tree of named tags; every leaf holds a value of bytes with a length.  Planning
// projects, the 3D collection file, volume-rendering templates, report data, the browser's
// credential files and several library lists are CXml stores.  Values are addressed by keys of
// segments joined by "::" ("COLLECTION_3D::OBJECTS_COUNT"); typed setters and getters convert
// integers, doubles, texts, arrays, colours, images and whole files to and from the stored bytes.
//
// The caller owns the root, made with the empty constructor; every other node belongs to the
// tree and is freed with it.  A node holds either a value or children, never both.  Siblings keep
// their creation (or file) order, duplicate names are allowed and lookups find the first.
//
// Keys: one leading "::" is ignored; a null key addresses the node the call is made on; an empty
// segment ("::::A", or a key ending in "::") addresses a tag with an empty name.  Setters create
// the path as needed: descending into a node that holds a value drops that value, and storing a
// value into a node drops its children.  Getters never create nodes.
//
// Results: getters return 0 on success and -1 on failure; setters return 0 on success.  Texts
// (keys given as QString, string values, array texts) are UTF-8 whatever the locale, and every
// number is written and read in the C locale.
//
// File form (SaveToFile / LoadFromFile): XML-looking but not XML.  Each top-level tag is one
// element, indented three blanks per level, lines ended by CR LF, the file ended by one zero byte:
//     <P>
//        <V len=1>3</V>
//     </P>
// Leaf values are raw bytes framed by their length, so they may hold anything; names are written
// as they are, without escaping.  The writer refuses (result -1) a store it could not read back:
// deeper than 256 levels, or with a name the reader would take apart (see SaveToFile).
//
// @warning A store is used by one thread at a time; it takes no locks.
// @warning Pointers handed out by GetRawData and GetBinaryData stay valid until the node is
//          changed, cleared or destroyed.

#include <QString>

#include <memory>
#include <string>

class QByteArray;
class QIODevice;
class QColor;
class QImage;
class QPixmap;

class CXml {
 public:
  // Deepest tree the writer writes (a top-level tag is level 1); the reader accepts one more.
  static constexpr int kMaxWriteDepth = 256;
  // Longest tag, from "<" to ">", that the reader takes; bounds the length of names.
  static constexpr int kMaxTagBytes = 1024;

  // A root: an invisible, unnamed container whose children are the top-level tags.
  CXml();
  ~CXml();
  CXml(const CXml&) = delete;
  CXml& operator=(const CXml&) = delete;
  CXml(CXml&&) = delete;
  CXml& operator=(CXml&&) = delete;

  // ---- Tree ----------------------------------------------------------------------------------
  // The node addressed by `key` below this node; a null key gives this node.  Null when missing.
  CXml* FindTag(const char* key);
  const CXml* FindTag(const char* key) const;
  bool HasTag(const char* key) const;
  bool HasTag(const QString& key) const;

  // Deletes all children and the value; the node and its name stay.
  void Clear();
  // Removes `node` from its tree and frees it with its children.  A root belongs to its caller:
  // it is only cleared.
  static void DeleteNode(CXml* node);

  // Read-only walk over a loaded or built tree (the root has no name).
  bool HasName() const { return named_; }
  // The node this one hangs under; null for a top node (a root, or a top-level tag of a root).
  CXml* GetParent() const;
  const std::string& Name() const { return name_; }
  bool HasValue() const { return value_ != nullptr; }
  int Length() const { return length_; }
  // The value bytes followed by one zero byte the length does not count; null without a value.
  const char* Value() const { return value_; }
  CXml* FirstChild() const { return firstChild_.get(); }
  CXml* NextSibling() const { return next_.get(); }

  // ---- Bytes ---------------------------------------------------------------------------------
  // `data` is set to null, then to the stored value (owned by the tree).
  int GetRawData(const char* key, const char*& data) const;
  int GetRawData(const QString& key, const char*& data) const;

  // `data` and `length` are set to null and 0, then to the value and its length.  With a
  // scramble key the value was stored scrambled: the bytes handed out are an unscrambled copy
  // kept beside the node, so the stored value (and any later save) stays scrambled and every
  // keyed read gives the same plain bytes.
  int GetBinaryData(const char* key, const char*& data, unsigned& length,
                    const char* scrambleKey = nullptr) const;
  int GetBinaryData(const QString& key, const char*& data, unsigned& length,
                    const char* scrambleKey = nullptr) const;

  // Stores a copy of `count` bytes under `key` (scrambled with `scrambleKey` when one is given;
  // the caller's bytes are not changed).  A value of the same length reuses the stored buffer.
  // Returns -1 for a negative count.  Throws std::runtime_error when the buffer cannot be
  // allocated; the path nodes made for it stay.
  int SetBinaryData(const char* key, const char* data, int count, const char* scrambleKey = nullptr);
  int SetBinaryData(const QString& key, const char* data, int count, const char* scrambleKey = nullptr);

  // ---- Typed values --------------------------------------------------------------------------
  // "%d": leading white space, a sign and digits, anything after is ignored ("12." reads 12).
  // The out value is written only on success; a number outside the int range fails.
  int GetIntData(const char* key, int& value) const;
  int GetIntData(const QString& key, int& value) const;
  // "%lg" in the C locale ('1,5' reads 1).  The out value is written only on success.
  int GetDoubleData(const char* key, double& value) const;
  // "%g" into a float in the C locale; the out value is written only on success.
  int GetFloatData(const char* key, float& value) const;
  int GetFloatData(const QString& key, float& value) const;
  int GetDoubleData(const QString& key, double& value) const;
  // The value up to its first zero byte, decoded as UTF-8; a null string when missing.
  int GetStringData(const QString& key, QString& text) const;
  // Four ints under prefix + "CLRED", "CLGREEN", "CLBLUE", "CLALPHA"; untouched unless all exist.
  // No separator is added: pass a prefix ending in "::" for a sub-tree.
  int GetColorData(const QString& prefix, QColor& color) const;
  // Loads the pixmap from the stored bytes (format detected); 0 whenever the value exists.
  int GetPixmapData(const QString& key, QPixmap& pixmap) const;
  // Blank-separated numbers; 0 only when exactly `count` numbers were taken (a blank at the end
  // yields one more number, 0).  Integers are truncated toward zero and clamped to the int range.
  int GetIntArrayData(const char* key, int* values, int count) const;
  int GetIntArrayData(const QString& key, int* values, int count) const;
  int GetDoubleArrayData(const char* key, double* values, int count) const;
  int GetDoubleArrayData(const QString& key, double* values, int count) const;

  // Text without its terminating zero; the QString form stores UTF-8.  A null text stores "".
  int SetStringData(const char* key, const char* text);
  int SetStringData(const QString& key, const QString& text);
  int SetIntData(const char* key, int value);  // "%d"
  int SetIntData(const QString& key, int value);
  int SetDoubleData(const char* key, double value);  // "%1.15g": 1 -> '1', 1e20 -> '1e+20'
  int SetDoubleData(const QString& key, double value);
  // Each value then one blank: doubles with 17 significant digits, ints with 10, fixed notation
  // for 0.1 <= |x| < 10^digits, else exponent notation; trailing zeros of the fraction go, the
  // point stays ('1.', '0.5', '1.e+20', '5.0000000000000003e-02').
  int SetIntArrayData(const char* key, const int* values, int count);
  int SetIntArrayData(const QString& key, const int* values, int count);
  int SetDoubleArrayData(const char* key, const double* values, int count);
  int SetDoubleArrayData(const QString& key, const double* values, int count);
  // prefix + "CLRED", "CLGREEN", "CLBLUE", "CLALPHA" (0-255 each).
  int SetColorData(const QString& prefix, const QColor& color);
  // The pixmap as BMP bytes.
  int SetPixmapData(const QString& key, const QPixmap& pixmap);
  int SetImageData(const QString& key, const QImage& image);

  // Embeds a whole file under prefix + "::FileStream", "::FileName" and "::FileSize".
  // -1 (with a report through CatchException) when the file cannot be opened or read whole.
  int SetFileData(const QString& prefix, const QString& fileName);
  // Writes prefix + "::FileStream" to `targetFile`, replacing it.  -1 when the stream is missing
  // (no file touched) or the target cannot be written (reported through CatchException; an
  // existing target then stays as it was).
  int GetFileData(const QString& prefix, const QString& targetFile) const;

  // ---- Files ---------------------------------------------------------------------------------
  // Writes the store into a temporary file beside `fileName` and renames it over the target, so
  // a failed save leaves the old file intact (see ReplacingFile).  1 when written; 0 when the target cannot be
  // opened for writing (a missing folder, a read-only file); -1 when a write fails or the store
  // cannot be written in a readable form (deeper than 256 levels; a name holding ">" or "::"
  // below the first tag, an inner name starting with "/", a name too long for a tag).
  int SaveToFile(const QString& fileName) const;
  // The same bytes into `data`: 1, or -1 when the store cannot be written in a readable form.
  // A byte array holds at most 2 GiB: a store that may be bigger goes to a device instead.
  int SaveToData(QByteArray& data) const;
  // The same bytes streamed into an open device, whatever their size: 1, or -1 when a write
  // fails or the store cannot be written in a readable form.
  int SaveToDevice(QIODevice& device) const;

  // Replaces the store with the file's contents.  0 on success (a file without any leaf gives an
  // empty store); -1 when the file cannot be read (store unchanged) or is damaged (store empty):
  // a length reaching past the end, a closing name that differs, a closing tag with nothing
  // open, tags left open, nesting deeper than 257 levels.  Values of 1 MiB or more keep sharing
  // the file's read buffer instead of being copied (freed with the last of them).  A value that
  // cannot be allocated throws as SetBinaryData does.
  int LoadFromFile(const QString& fileName);
  // The same for a UTF-8 path; an empty or null path fails as a missing file.
  int LoadFromFile(const char* utf8FileName);
  // The same for bytes in memory.
  int LoadFromData(const QByteArray& data);

  // ---- Copy ----------------------------------------------------------------------------------
  // Called on an unnamed root: drops its children and value and gives it a copy of `source`'s
  // content (its children, or its value when it is a leaf).  Nodes of one name on one level
  // merge into the first of them, as keyed setters would store them: of two leaves named A the
  // copy keeps one A with the second value.  -1 when a copied leaf had no value (it is skipped,
  // the rest is copied).  Linear in the size of the copied tree.
  int CopyFrom(const CXml& source);

 private:
  class Parser;

  CXml(std::string name, CXml* back);

  const CXml* Find(const char* key) const;
  CXml* FindOrCreate(const char* key);
  // New nodes: the first child of this childless node, or the sibling right after this node.
  CXml* AddFirstChild(std::string name);
  CXml* AddSiblingAfter(std::string name);
  // Makes room for `count` value bytes (plus the zero byte), reusing a buffer of that length,
  // and drops the children.  Returns the buffer to fill.
  char* PrepareValue(int count);
  // Adopts `count` bytes that live inside a buffer shared with other nodes (a loaded file).
  void ShareValue(std::shared_ptr<char[]> owner, char* data, int count);
  void DropValue();
  void DropChildren();
  int Parse(std::shared_ptr<char[]> buffer, size_t size);

  bool named_ = false;
  int length_ = 0;
  std::string name_;
  char* value_ = nullptr;                   // length_ bytes and a zero byte, or null
  std::unique_ptr<char[]> ownValue_;        // value_ when the node has its own buffer
  std::shared_ptr<char[]> sharedValue_;     // keeps a loaded file's buffer alive for value_
  mutable std::unique_ptr<char[]> plain_;   // unscrambled copy handed out by GetBinaryData
  CXml* back_ = nullptr;                    // previous sibling, or the parent for a first child
  std::unique_ptr<CXml> next_;
  std::unique_ptr<CXml> firstChild_;
};
