-- The file transfer of the data exchange through an FTP server, beside the direct transfer.
insert into S_Tree (NodeID, Text, ParentID, OrderID, FrmName, SubSysID, Visible, showt, shows, showc, azxt, azxs, azxc) values
  (3954, 'FTP数据传输', 3950, 4, 'TfrmSdImportDataFTP', 0, '1', '1', '1', '1', '1', '1', '1')
on conflict do nothing;
