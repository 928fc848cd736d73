// The save folder of the page (emcc --pre-js): a folder in memory, kept in IndexedDB between
// visits. FS.syncfs writes it through after every save; it is asynchronous, and a page that is
// being left (a reload, a closed tab) gets no turn of its event loop to finish it. So when the
// page is hidden or left the folder's files also go, at once, into localStorage (a journal);
// the next start puts back any file the journal holds newer than IndexedDB's, and a write-
// through that finishes removes the journal.
Module.pellionSaveFolder = (function () {
  var root = null, busy = false, again = false;
  var key = function () { return "pellion-save-journal:" + root; };

  function files(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = dir + "/" + name, st = FS.stat(path);
      if (FS.isDir(st.mode)) files(path, out);
      else if (FS.isFile(st.mode) && !/\.tmp$/.test(name)) out.push({ path: path, st: st });
    });
    return out;
  }
  function encode(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; i += 8192)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(s);
  }
  function decode(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function restoreJournal() {
    var journal = null;
    try { journal = JSON.parse(localStorage.getItem(key()) || "null"); } catch (e) { journal = null; }
    if (!journal || !journal.files) return false;
    var restored = false;
    Object.keys(journal.files).forEach(function (path) {
      var f = journal.files[path], have = -1;
      try { have = FS.stat(path).mtime.getTime(); } catch (e) { have = -1; }
      if (f.t <= have) return;
      var dir = path.substring(0, path.lastIndexOf("/"));
      try { FS.mkdirTree(dir); } catch (e) {}
      FS.writeFile(path, decode(f.d));
      FS.utime(path, f.t, f.t);
      restored = true;
    });
    return restored;
  }

  return {
    // Mounts the folder and reads it back, then calls ready.
    mount: function (path, ready) {
      root = path;
      FS.mkdir(root);
      FS.mount(IDBFS, {}, root);
      FS.syncfs(true, function (err) {
        if (err) console.warn("save folder read: " + err);
        if (restoreJournal()) Module.pellionSaveFolder.sync();
        ready();
      });
    },
    // Writes the folder through to IndexedDB; one at a time, a request meanwhile runs after.
    sync: function () {
      if (root === null) return;
      if (busy) { again = true; return; }
      busy = true;
      FS.syncfs(false, function (err) {
        busy = false;
        if (err) console.warn("save folder sync: " + err);
        else if (!again) { try { localStorage.removeItem(key()); } catch (e) {} }
        if (again) { again = false; Module.pellionSaveFolder.sync(); }
      });
    },
    // The page is hidden or left: the journal now, then the write-through.
    leaving: function () {
      if (root === null) return;
      try {
        var journal = { files: {} };
        files(root, []).forEach(function (f) {
          journal.files[f.path] = { t: f.st.mtime.getTime(), d: encode(FS.readFile(f.path)) };
        });
        localStorage.setItem(key(), JSON.stringify(journal));
      } catch (e) {
        console.warn("save folder journal: " + e);
      }
      Module.pellionSaveFolder.sync();
    }
  };
})();
